#pragma once

#include <functional>
#include <memory>

#include <gtkmm/label.h>

#include "Lumvane/Shell/ChordBadge.h"
#include "Lumvane/Sidebar/AccessibleRole.h"
#include "Lumvane/Windows/Artwork.h"
#include "Lumvane/Windows/Pressable.h"
#include "LumvaneCore/Sessions/SessionKind.h"

namespace lumvane {

// What lets an assistive tool press a view: GTK activates a widget through its class's activate
// signal, which this gives the class; the view connects to it. Listed before the widget base.
class ActivatedByAssistiveTools : public Glib::ExtraClassInit {
protected:
    ActivatedByAssistiveTools();

private:
    static void classInit(void* klass, void*);
};

// One kind in the session kind sheet: its mark on a tile, its name and the digit that picks it.
// It acts on the press, of the pointer or of an assistive tool, and draws the highlight while it
// is the chosen one (no hover then). Assistive tools read it as a radio button, checked while
// chosen. Lengths are taken at the interface size of the moment it is built. Main thread only.
class SessionKindRow : public AccessibleRole, public ActivatedByAssistiveTools, public Pressable {
public:
    // Lengths at 100 %.
    static constexpr double height = 38;

    explicit SessionKindRow(SessionKind kind);

    const SessionKind kind;
    std::function<void()> onPress;

    bool isChosen() const { return chosen_; }
    void setChosen(bool chosen);

    // The mark: the drawing (empty when it could not be had), or the terminal's text.
    const Glyph& mark() const { return mark_; }
    const Gtk::Label& prompt() const { return prompt_; }
    const Gtk::Label& name() const { return name_; }
    const ChordBadge& badge() const { return badge_; }

protected:
    bool isLit() const override { return isHovered() && !chosen_; }
    void layout(double width, double height) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    void press();
    Rect tile() const;

    Glyph mark_;
    Gtk::Label prompt_;
    Gtk::Label name_;
    ChordBadge badge_;
    bool chosen_ = false;
    // Lengths of the interface size it was built at.
    double tileLeading_, tileSide_, markSide_, nameGap_, badgeTrailing_;
};

} // namespace lumvane
