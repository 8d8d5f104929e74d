#pragma once

#include <functional>

#include "Lumvane/Windows/Artwork.h"
#include "Lumvane/Windows/Pressable.h"
#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

// The small square button at a pane's top-left that shows or hides the session list. Where the
// floating list covers it, it neither lights, shows the hand nor takes a click. A press acts at once.
class SidebarButton : public Pressable {
public:
    static constexpr double sideAt100 = 28;

    explicit SidebarButton(const Keymap& keymap);

    std::function<void()> onPress;
    // The part of the window the floating list covers, in window coordinates; an empty rectangle
    // when nothing does.
    void setCoveredByTheList(Rect covered);
    Rect coveredByTheList() const { return covered_; }

    // "Toggle sidebar", with its key as the current layout prints it when the key map binds one.
    std::string accessibleLabel() const;
    const Glyph& glyph() const { return glyph_; }

protected:
    Rect litShape() const override { return bounds(); }
    double litCornerRadius() const override { return 6; }
    bool answersPointer(Point window) const override;
    std::vector<Rect> pointerRects() const override;
    void layout(double width, double height) override;

private:
    void press(Point window);

    Glyph glyph_;
    Keymap keymap_;
    Rect covered_;
};

} // namespace lumvane
