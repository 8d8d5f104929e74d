#pragma once

#include <functional>

#include "Lumvane/Windows/Pressable.h"
#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Panes/PaneTree.h"
#include "LumvaneCore/Panes/TreeAct.h"

namespace lumvane {

// A button at a pane strip's right end that opens a new session beside (right) or below (down)
// the pane. With Alt held when it is asked, it offers the variant that lets the user choose the
// new session's kind. It lights and acts only while its answer is available, and never where the
// floating list covers it.
class PaneSplitButton : public GlyphButton {
public:
    static constexpr double sideAt100 = 20;

    explicit PaneSplitButton(PaneTree::Direction direction);

    const PaneTree::Direction direction;
    std::function<TreeAct::Answer(Action)> answer;
    std::function<void(Action)> onPress;

    // Its action now: by direction, and whether Alt is held on the keyboard this moment.
    Action action() const;
    // Reads the answer again: the tint, the tooltip, what assistive technologies read.
    void refresh();
    bool available() const { return available_; }

protected:
    void pointerArriving() override { refresh(); }
    bool isLit() const override { return available_ && isHovered(); }
    double litCornerRadius() const override { return 4; }
    bool answersPointer(Point window) const override { return available_ && GlyphButton::answersPointer(window); }
    std::vector<Rect> pointerRects() const override;
    void pressed() override;

private:
    TreeAct::Answer asked(Action action) const;

    bool available_ = false;
};

// Whether Alt is held on the display's keyboard now.
bool altHeld(const Gtk::Widget& view);

} // namespace lumvane
