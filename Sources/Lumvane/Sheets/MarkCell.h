#pragma once

#include <functional>
#include <optional>

#include <gdkmm/rgba.h>
#include <glibmm/extraclassinit.h>

#include "Lumvane/Windows/Artwork.h"
#include "Lumvane/Windows/Pressable.h"
#include "LumvaneCore/Sessions/Project.h"

namespace lumvane {

// What gives a mark cell the radio role for assistive technologies: a class set-up that must run
// before the widget is made, so it comes first among the cell's bases.
class RadioRole : public Glib::ExtraClassInit {
protected:
    RadioRole();
};

// One cell of the project sheet's icon or colour row: the icon's glyph, or a dot in the colour,
// centred; lit under the pointer unless it is the chosen one, which stands on the selection's
// rounded fill. A press chooses at once, without waiting for the release. Main thread only.
class MarkCell : public RadioRole, public Pressable {
public:
    explicit MarkCell(Project::Icon icon);
    explicit MarkCell(Project::Colour colour);

    const std::optional<Project::Icon>& icon() const { return icon_; }
    const std::optional<Project::Colour>& colour() const { return colour_; }
    bool isChosen() const { return chosen_; }
    const Glyph& glyph() const { return glyph_; }
    // The tint of the glyph.
    const std::optional<Gdk::RGBA>& tint() const { return tint_; }

    std::function<void(MarkCell&)> onPress;

    // Whether the cell shows the chosen icon or colour, and the colour its glyph is drawn in.
    void show(bool chosen, const Gdk::RGBA& tint);

protected:
    bool isLit() const override { return isHovered() && !chosen_; }
    Rect litShape() const override;
    double litCornerRadius() const override { return cornerRadius; }
    void layout(double width, double height) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    static constexpr double cornerRadius = 6; // fixed
    static constexpr double glyphSize = 15;

    MarkCell(std::optional<Project::Icon> icon, std::optional<Project::Colour> colour);
    void drawGlyph();

    std::optional<Project::Icon> icon_;
    std::optional<Project::Colour> colour_;
    Glyph glyph_;
    std::optional<Gdk::RGBA> tint_;
    bool chosen_ = false;
};

} // namespace lumvane
