/*
 * Draws one selectable mark and reports presses on it to its owner. Both public constructors lead
 * to the private one, which holds either an icon or a colour and ends by showing the cell
 * unchosen. The cell does not choose itself: a press only calls `onPress`, and the owner answers
 * through `show`, which updates the glyph, the accessible state and the ground together.
 * `snapshot_vfunc` then reads `chosen_` to decide whether to paint the selection.
 */
#include "Lumvane/Sheets/MarkCell.h"

#include <gtkmm/gestureclick.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sheets/ProjectMark.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

namespace {

// The dot of a colour cell, and of an icon cell whose artwork is missing.
constexpr const char* dot = "circle-fill.svg";

// The raw value of whichever is set, the icon first. With neither it is empty, and the constructor
// then sets no label.
std::string accessibleName(const std::optional<Project::Icon>& icon, const std::optional<Project::Colour>& colour) {
    if (icon)
        return std::string(rawValue(*icon));
    return colour ? std::string(rawValue(*colour)) : std::string();
}

} // namespace

RadioRole::RadioRole()
    : Glib::ExtraClassInit([](void* type, void*) {
          // Runs on the widget class rather than on an instance, because GTK takes the accessible
          // role from the class when a widget is made.
          gtk_widget_class_set_accessible_role(GTK_WIDGET_CLASS(type), GTK_ACCESSIBLE_ROLE_RADIO);
      }) {}

MarkCell::MarkCell(Project::Icon icon) : MarkCell(icon, std::nullopt) {}

MarkCell::MarkCell(Project::Colour colour) : MarkCell(std::nullopt, colour) {}

// The type name makes glibmm register a GType of the cell's own, which the class set-up of
// `RadioRole` and the overridden vfuncs need.
MarkCell::MarkCell(std::optional<Project::Icon> icon, std::optional<Project::Colour> colour)
    : Glib::ObjectBase("LumvaneMarkCell"), icon_(icon), colour_(colour) {
    add(glyph_);
    if (const auto name = accessibleName(icon_, colour_); !name.empty())
        Surfaces::accessibleLabel(*this, name);
    auto press = Gtk::GestureClick::create();
    press->set_button(GDK_BUTTON_PRIMARY);
    press->signal_pressed().connect([this](int, double, double) {
        if (onPress)
            onPress(*this);
    });
    add_controller(press);
    DisplaySettings::shared().redraws(*this);
    show(false, Surfaces::label(1));
}

void MarkCell::show(bool chosen, const Gdk::RGBA& tint) {
    chosen_ = chosen;
    tint_ = tint;
    drawGlyph();
    // Assistive software learns of the choice only through this state, as the fill is mere
    // drawing. The -1 ends the argument list.
    gtk_accessible_update_state(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_STATE_CHECKED,
                                chosen ? GTK_ACCESSIBLE_TRISTATE_TRUE : GTK_ACCESSIBLE_TRISTATE_FALSE, -1);
    queue_draw();
}

void MarkCell::drawGlyph() {
    const double size = InterfaceSize::shared().scale().scaled(glyphSize);
    // The order of the test matters: `*icon_` is read only when there is an icon, and the dot
    // stands in when `show` returns false.
    if (!icon_ || !glyph_.show(ProjectMark::image(*icon_), size, size))
        glyph_.show(dot, size, size);
    glyph_.setTint(tint_);
}

// The same inset as the selection's fill in `snapshot_vfunc`, so the lit and the chosen ground
// cover the same area.
Rect MarkCell::litShape() const { return bounds().insetBy(1); }

void MarkCell::layout(double width, double height) {
    const Size glyph{glyph_.width(), glyph_.height()};
    // Half the spare room goes on either side: a 15 wide glyph in a 31 wide cell starts at 8.
    place(glyph_, {(width - glyph.width) / 2, (height - glyph.height) / 2, glyph.width, glyph.height});
}

void MarkCell::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (chosen_) {
        const auto& palette = DisplaySettings::shared().palette();
        const Rect shape = bounds().insetBy(1);
        Surfaces::fill(snapshot, Surfaces::colour(palette.selectionFill), shape, cornerRadius);
        Surfaces::border(snapshot, Surfaces::colour(palette.selectionBorder), shape, cornerRadius, 1);
    }
    // Comes after the fill and border, so that what the base class draws lies on top of them.
    Pressable::snapshot_vfunc(snapshot);
}

} // namespace lumvane
