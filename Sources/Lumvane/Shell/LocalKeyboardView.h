#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>

#include <gtkmm/widget.h>

#include "Lumvane/Shell/LocalKeyboardSurface.h"
#include "LumvaneCore/Commands/Modifiers.h"
#include "LumvaneCore/Foundation/Rect.h"

namespace lumvane {

// The base of the drawn controls that take the keyboard themselves (the settings window's stops,
// the sidebar's ground): it reports focus changes, offers every key press to its owner first,
// walks the focus on Tab, and draws its own focus ring where its owner says. Main thread only.
class LocalKeyboardView : public Gtk::Widget, public LocalKeyboardSurface {
public:
    struct Press {
        std::optional<std::uint16_t> code; // the position's virtual key code; none off the table
        Modifiers held;
        unsigned keyval = 0; // what the layout typed
        bool isRepeat = false; // the key was down already
    };

    // The ring's corner radius; not scaled.
    static constexpr double ringRadius = 6;
    static constexpr double ringWidth = 2;

    LocalKeyboardView();

    // Offered each key press first; true when it took it.
    std::function<bool(const Press&)> pressed;
    // Told the view gained (true) or lost (false) the keyboard focus. A loss is told on the next
    // turn of the main loop, and only when the focus did not come back meanwhile.
    std::function<void(bool)> focusChanged;
    // Where the ring stands, in the view's coordinates; no ring while unset or empty.
    std::function<Rect()> ring;

    // Says the keyboard is in use in the view's window, so the ring shows.
    void showTheFocus();

protected:
    // Draws the ring over whatever a subclass drew; subclasses call it last.
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
    // The corner radius of the ring round `shape`; a view whose ring is a capsule answers its own.
    virtual double ringCorner(const Rect& shape) const;

private:
    bool keyPressed(unsigned keyval, unsigned keycode, Gdk::ModifierType state);
    void keyReleased(unsigned keycode);
    void focusLeft();
    bool isFocus() const;

    // GDK marks no repeat: a press of a key that is down already is one.
    std::bitset<256> keysDown_;
};

} // namespace lumvane
