/*
 * Works out which new-session action a split button stands for, then shows it or runs it. The
 * direction and the Alt key pick the action, the owner's `answer` callback says whether it is
 * available, and refresh() turns the reply into tint, tooltip and accessible text. The
 * `available_` it stores decides whether the button lights and takes the pointer, while a press
 * asks the callback afresh.
 */
#include "Lumvane/Windows/PaneSplitButton.h"

#include <gtk/gtk.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/Commands/CommandCatalog.h"
#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

bool altHeld(const Gtk::Widget& view) {
    // The modifiers come from the device and not from an event, so this can be asked at any time,
    // also from refresh(). A display without a seat or keyboard counts as Alt not held.
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(const_cast<GtkWidget*>(view.gobj())));
    GdkDevice* keyboard = seat == nullptr ? nullptr : gdk_seat_get_keyboard(seat);
    return keyboard != nullptr && (gdk_device_get_modifier_state(keyboard) & GDK_ALT_MASK) != 0;
}

PaneSplitButton::PaneSplitButton(PaneTree::Direction direction)
    : Glib::ObjectBase("LumvanePaneSplitButton"), direction(direction) {
    InterfaceSize::shared().paint(*this, [](PaneSplitButton& button) {
        // The glyph is 17 wide to 14 high: a height of 13 gives a width of 13 * 17 / 14, about
        // 15.8.
        const double points = InterfaceSize::shared().scale().scaled(13);
        button.glyph().show(button.direction == PaneTree::Direction::right ? "split-right.svg" : "split-down.svg",
                           points * 17 / 14, points);
        button.queue_allocate();
    });
    refresh();
}

Action PaneSplitButton::action() const {
    const bool choosing = altHeld(*this);
    if (direction == PaneTree::Direction::right)
        return choosing ? Action::newSessionRightChoosing : Action::newSessionRight;
    return choosing ? Action::newSessionDownChoosing : Action::newSessionDown;
}

TreeAct::Answer PaneSplitButton::asked(Action action) const {
    return answer ? answer(action) : TreeAct::Answer::unavailable(TreeAct::Reason::notHere);
}

void PaneSplitButton::refresh() {
    // Read once, so the answer, title and key describe the same action even if Alt changes
    // meanwhile.
    const Action now = action();
    const TreeAct::Answer reply = asked(now);
    available_ = reply.isAvailable();
    const auto key = Keymap::standard()[now];
    const KeyLabels& labels = KeyboardLabels::current();
    std::string tooltip, label, help;
    if (const auto reason = reply.reason()) {
        glyph().setTint(Surfaces::label(2));
        label = std::string(title(now));
        tooltip = label + ". " + CommandCatalog::reason(*reason, now);
        help = CommandCatalog::reason(*reason, now);
        if (key)
            help += ". " + labels.accessibility(*key);
    } else {
        glyph().setTint(Surfaces::label(1));
        label = std::get<TreeAct::Answer::Available>(reply.value).title;
        const std::string keys = key ? labels.text(*key) : std::string();
        tooltip = keys.empty() ? label : label + " " + keys;
        if (key)
            help = labels.accessibility(*key);
    }
    set_tooltip_text(tooltip);
    Surfaces::accessibleLabel(*this, label);
    gtk_accessible_update_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, help.c_str(), -1);
    // Hovering depends on `available_`, which may just have changed under a resting pointer.
    pointerAnswerChanged();
}

std::vector<Rect> PaneSplitButton::pointerRects() const {
    return available_ ? GlyphButton::pointerRects() : std::vector<Rect>{};
}

void PaneSplitButton::pressed() {
    if (!answer)
        return;
    const Action now = action();
    // Alt or the owner's state may have changed since the last refresh, so `available_` is not
    // relied on here.
    if (answer(now).isAvailable() && onPress)
        onPress(now);
}

} // namespace lumvane
