/*
 * Builds one choosable row for a session kind: a tile with a drawing or a prompt, the name, and a
 * badge with the key that chooses it. A primary click and the "activate" signal both end in
 * press(), which runs `onPress`; neither marks the row as chosen, which is left to setChosen().
 * Lengths are scaled once in the constructor and kept, while the palette is read anew at each
 * drawing. layout() and snapshot_vfunc() share tile(), so the mark and the fill behind it stay
 * together.
 */
#include "Lumvane/Sheets/SessionKindRow.h"

#include <algorithm>
#include <cmath>

#include <gtkmm/gestureclick.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sheets/SessionKindMarks.h"
#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/Sessions/SessionKindChoice.h"

namespace lumvane {

namespace {

// Lengths at 100 %.
constexpr double tileLeading = 20;
constexpr double tileSide = 22;
constexpr double markSide = 16;
constexpr double nameGap = 12;
constexpr double badgeTrailing = 20;
constexpr double promptPoints = 11;
constexpr double namePoints = 13;
// Fixed: the highlight's corners.
constexpr double chosenRadius = 6;
constexpr double tileRadius = 6;

Rect centred(Size size, Rect in) {
    // Rounds the corner to whole units: a mark of 16 in a tile of 22 that starts at 20 lands at 20
    // + 3 = 23.
    return {std::round(in.x + (in.width - size.width) / 2), std::round(in.y + (in.height - size.height) / 2),
            size.width, size.height};
}

} // namespace

// Hooks classInit() into the registration of the widget type, so it runs for the class and not for
// each row.
ActivatedByAssistiveTools::ActivatedByAssistiveTools() : Glib::ExtraClassInit(classInit) {}

void ActivatedByAssistiveTools::classInit(void* klass, void*) {
    // An action signal without arguments or a default handler; emitting it does nothing until a
    // row connects to it, as the constructor below does.
    const guint signal = g_signal_new("activate", G_TYPE_FROM_CLASS(klass), static_cast<GSignalFlags>(G_SIGNAL_RUN_FIRST | G_SIGNAL_ACTION), 0,
                                      nullptr, nullptr, nullptr, G_TYPE_NONE, 0);
    // Makes it the signal that gtk_widget_activate() emits on the row.
    gtk_widget_class_set_activate_signal(GTK_WIDGET_CLASS(klass), signal);
}

SessionKindRow::SessionKindRow(SessionKind kind)
    : Glib::ObjectBase("LumvaneSessionKindRow"), AccessibleRole(GTK_ACCESSIBLE_ROLE_RADIO), kind(kind),
      badge_("", &SurfacePalette::paletteBadgeFill), tileLeading_(scaled(tileLeading)), tileSide_(scaled(tileSide)),
      markSide_(scaled(markSide)), nameGap_(scaled(nameGap)), badgeTrailing_(scaled(badgeTrailing)) {
    const std::string title(lumvane::name(kind));
    // A mark that cannot be loaded leaves the tile without a drawing; the row is built and works
    // all the same.
    if (const auto path = SessionKindMarks::load(kind))
        mark_.showResource(*path, markSide_, markSide_);
    if (kind == SessionKind::terminal) {
        prompt_.set_text(">_");
        Surfaces::font(prompt_, scaled(promptPoints), Pango::Weight::SEMIBOLD, true);
        Surfaces::ink(prompt_, Surfaces::label(1));
    }
    name_.set_text(title);
    Surfaces::font(name_, scaled(namePoints));
    Surfaces::ink(name_, Surfaces::label(0));
    name_.set_xalign(0);
    name_.set_ellipsize(Pango::EllipsizeMode::END);
    const auto key = SessionKindChoice::keyChoosing(kind);
    badge_.drawn = key ? std::string(label(*key)) : std::string();
    badge_.redraw();
    // layout() goes by this visibility when it decides how far the name may reach.
    badge_.set_visible(key.has_value());
    Surfaces::accessibleLabel(badge_, title);
    for (Gtk::Widget* child : std::initializer_list<Gtk::Widget*>{&mark_, &prompt_, &name_, &badge_}) {
        // The pointer passes through the children, so the row itself is the target wherever it is
        // pressed.
        child->set_can_target(false);
        add(*child);
    }
    Surfaces::accessibleLabel(*this, title);
    // Gives the radio role its checked state from the start, not only after the first choice.
    setChosen(false);

    auto click = Gtk::GestureClick::create();
    click->set_button(GDK_BUTTON_PRIMARY);
    click->signal_pressed().connect([this](int, double, double) { press(); });
    add_controller(click);
    // The unary plus turns the lambda into a plain function pointer, as the C call needs; the row
    // travels as the user data.
    g_signal_connect(gobj(), "activate", G_CALLBACK(+[](GtkWidget*, gpointer row) {
                         static_cast<SessionKindRow*>(row)->press();
                     }),
                     this);
    DisplaySettings::shared().redraws(*this);
}

void SessionKindRow::press() {
    if (onPress)
        onPress();
}

void SessionKindRow::setChosen(bool chosen) {
    chosen_ = chosen;
    gtk_accessible_update_state(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_STATE_CHECKED,
                                chosen ? GTK_ACCESSIBLE_TRISTATE_TRUE : GTK_ACCESSIBLE_TRISTATE_FALSE, -1);
    queue_draw();
}

Rect SessionKindRow::tile() const {
    const double height = get_height();
    // In a row 44 high the tile starts at (44 - 22) / 2 = 11, at 100 %.
    return {tileLeading_, std::round((height - tileSide_) / 2), tileSide_, tileSide_};
}

void SessionKindRow::layout(double width, double height) {
    const Rect tileRect = tile();
    place(mark_, centred({markSide_, markSide_}, tileRect));
    place(prompt_, centred(fitting(prompt_), tileRect));
    const Size badge = fitting(badge_);
    const double badgeX = width - badgeTrailing_ - badge.width;
    place(badge_, {badgeX, std::round((height - badge.height) / 2), badge.width, badge.height});
    const double nameX = tileRect.maxX() + nameGap_;
    // In a row 400 wide with a badge 30 wide, the badge starts at 350 and the name runs from 54 to
    // 338; with the badge hidden it runs to 380. The clamp below keeps a narrow row from giving it
    // a negative width.
    const double nameRight = badge_.get_visible() ? badgeX - nameGap_ : width - badgeTrailing_;
    const Size name = fitting(name_);
    place(name_, {nameX, std::round((height - name.height) / 2), std::max(0.0, nameRight - nameX), name.height});
}

void SessionKindRow::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    drawLit(snapshot);
    const auto& palette = DisplaySettings::shared().palette();
    if (chosen_) {
        // The highlight stands where the hover shape would.
        const Rect rim = litShape();
        // The fill stops half a unit inside the rim; a row too small to leave any inside gets
        // neither fill nor border.
        const Rect inside = rim.insetBy(0.5);
        if (inside.width > 0 && inside.height > 0) {
            Surfaces::fill(snapshot, Surfaces::colour(palette.selectionFill), inside, chosenRadius);
            Surfaces::border(snapshot, Surfaces::colour(palette.selectionBorder), rim, chosenRadius + 0.5, 1);
        }
    }
    // Painted after the highlight, which would otherwise cover the tile, and before the children,
    // which hold the mark.
    Surfaces::fill(snapshot, Surfaces::colour(palette.paletteChipFill), tile(), tileRadius);
    snapshotChildren(snapshot);
}

} // namespace lumvane
