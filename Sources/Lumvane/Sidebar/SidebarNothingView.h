#pragma once

#include <string>

#include <gtkmm/label.h>

#include "Lumvane/Sidebar/AccessibleRole.h"
#include "Lumvane/Windows/ManualLayout.h"

namespace lumvane {

// The words that stand under the heading of a list without projects.
class SidebarNothingView : public AccessibleRole, public ManualLayout {
public:
    explicit SidebarNothingView(const std::string& words);

    const std::string words;
    const Gtk::Label& label() const { return label_; }

protected:
    void layout(double width, double height) override;

private:
    Gtk::Label label_;
};

} // namespace lumvane
