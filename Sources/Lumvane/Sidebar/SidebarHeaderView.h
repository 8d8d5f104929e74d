#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/gestureclick.h>
#include <gtkmm/label.h>

#include "Lumvane/Sidebar/AccessibleRole.h"
#include "Lumvane/Sidebar/GlyphFade.h"
#include "Lumvane/Sidebar/SidebarLine.h"
#include "Lumvane/Windows/Artwork.h"
#include "LumvaneCore/Commands/Key.h"
#include "LumvaneCore/SessionList/HeldSelection.h"
#include "LumvaneCore/Sessions/Project.h"

namespace lumvane {

// The header of one project group: the project's icon in its colour, its name, and at the
// trailing edge one of a plus (start a session), the new-session chord while chords are taught,
// the chord of the session a shut group holds, or the shut group's count. A click selects and
// folds or unfolds, a double click on the name opens the project, a press on the plus starts a
// session, a drag carries the project, pictured as its shut self. Without a project it is the
// plain heading of an empty list.
class SidebarHeaderView : public AccessibleRole, public SidebarLine {
public:
    SidebarHeaderView(const std::string& title, Project::Icon icon, Project::Colour colour,
                      std::optional<Uuid> project, std::int64_t sessions, std::optional<Key> chord);

    const std::optional<Uuid> project;
    const std::int64_t sessions;
    bool namesAProject() const { return project.has_value(); }
    Project::Icon icon() const { return icon_; }
    Project::Colour colour() const { return colour_; }

    std::function<void()> onSelect;
    std::function<void()> onToggle;
    std::function<void()> onNewSession;
    std::function<void()> onOpen;

    void setSelected(bool selected);
    void setHeld(const std::optional<HeldSelection>& held);
    void setOpen(bool open);
    void setTeachesTheChord(bool teaches);
    // The keyboard layout changed.
    void refreshKeyLabels();

    bool isSelected() const { return selected_; }
    bool isOpen() const { return open_ && !shutCopy_; }
    bool showsHeld() const { return held_.has_value() && !isOpen() && !shutCopy_; }
    bool countIsDrawn() const { return countIsDrawn_; }
    // Where the band that starts a session begins, 6 before the plus, reaching the trailing edge.
    double plusZone() const;
    std::string accessibleLabel() const;

    const Glyph& mark() const { return mark_; }
    const Gtk::Label& name() const { return text_; }
    const Glyph& plus() const { return plus_; }
    const Gtk::Label& chord() const { return chord_; }
    const Gtk::Label& heldChord() const { return heldChord_; }
    const Gtk::Label* count() const { return count_.get(); }
    // The opacities the glyphs are going to: plus, chord, held chord, count.
    std::vector<double> glyphTargets() const;
    bool isFading() const { return fade_.isRunning(); }

protected:
    void pointerMoved() override { showTheRightGlyphs(true); }
    bool isLit() const override;
    std::vector<Rect> pointerRects() const override;
    void layout(double width, double height) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
    void carryEnded() override;

private:
    void restyle();
    void recolourName();
    void showTheRightGlyphs(bool animated);
    bool teaching() const;
    std::string heldChordText() const;
    void buttonDown(Point point);
    void buttonMoved(Point point);
    void buttonUp();
    void carryTheProject();
    void speak();

    const std::optional<Key> teachingKey_;
    const Project::Icon icon_;
    const Project::Colour colour_;
    Glyph mark_;
    Gtk::Label text_;
    Glyph plus_;
    Gtk::Label chord_;
    Gtk::Label heldChord_;
    std::unique_ptr<Gtk::Label> count_;
    GlyphFade fade_;
    Glib::RefPtr<Gtk::GestureClick> clicks_;
    int pressCount_ = 0;
    std::optional<Point> pressedAt_;
    bool countIsDrawn_ = true;
    bool selected_ = false;
    std::optional<HeldSelection> held_;
    bool open_ = true;
    bool teachesTheChord_ = false;
    bool shutCopy_ = false; // drawing itself as the shut copy a drag shows
};

} // namespace lumvane
