#pragma once

#include <optional>
#include <vector>

#include <gtkmm/gesturedrag.h>

#include "Lumvane/Shell/LocalKeyboardView.h"
#include "Lumvane/Sidebar/AccessibleRole.h"
#include "Lumvane/Windows/JoinedPaneView.h"
#include "LumvaneCore/Panes/PaneFrames.h"

namespace lumvane {

// The divider between the two sides of one branch of the shown tree: a 14-point strip over the
// gutter that draws nothing but its focus ring. The pointer drags it, the keyboard edits it (the
// host runs both), and assistive tools read it as a splitter. The part of it under the floating
// session list takes no pointer, so clicks there reach the list.
class JoinedPaneView::Gutter : public AccessibleRole, public LocalKeyboardView {
public:
    // Fixed at every interface size, whatever the gutter's own width.
    static constexpr double thickness = 14;
    static constexpr double ringInset = 1;
    static constexpr double ringCornerRadius = 4;

    Gutter(JoinedPaneView& host, PaneFrames::Gutter value);

    const PaneFrames::Gutter& value() const { return value_; }
    JoinedPaneView* host() const { return host_; }
    // The host dropped this gutter: from now on it answers nothing.
    void retire() { host_ = nullptr; }

    // The reading's value, limits and words for assistive tools, read again from the host.
    void describe();
    // The pointer areas: the gutter's bounds outside the floating list.
    std::vector<Rect> exposed() const;

protected:
    bool contains_vfunc(double x, double y) const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    Point inHost(double x, double y) const;
    bool isCurrentDivider() const;

    JoinedPaneView* host_;
    const PaneFrames::Gutter value_;
    Glib::RefPtr<Gtk::GestureDrag> drag_;
    Point dragStart_;
};

} // namespace lumvane
