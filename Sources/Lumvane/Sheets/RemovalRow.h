#pragma once

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/label.h>

#include "Lumvane/Windows/Pressable.h"

namespace lumvane {

// The workspace sheet's "Remove workspace" row: a red title over a note that says what removing
// does or why it cannot be done now. While removal is possible it lights under the pointer or with
// the keyboard on it, shows the pointing hand and takes a press; otherwise its title is dimmed and
// it takes nothing. Main thread only.
class RemovalRow : public ButtonRole, public Pressable {
public:
    RemovalRow();

    // Run by a press while removal is possible.
    std::function<void()> onPress;

    // The note (none hides it, and the row then ends under its title), whether removal is possible
    // now and whether the keyboard is on the row.
    void show(const std::optional<std::string>& note, bool available, bool hasKeyboard);

    bool isAvailable() const { return available_; }
    bool hasKeyboard() const { return hasKeyboard_; }
    const Gtk::Label& title() const { return title_; }
    const Gtk::Label& note() const { return note_; }
    bool isLit() const override { return available_ && (isHovered() || hasKeyboard_); }

protected:
    Rect litShape() const override;
    std::vector<Rect> pointerRects() const override;
    void layout(double width, double height) override;
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;

private:
    // The note's height at `width`, none while it is hidden.
    double noteHeight(double width) const;

    Gtk::Label title_;
    Gtk::Label note_;
    bool available_ = true;
    bool hasKeyboard_ = false;
};

} // namespace lumvane
