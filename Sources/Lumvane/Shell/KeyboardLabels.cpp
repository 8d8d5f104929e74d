#include "Lumvane/Shell/KeyboardLabels.h"

#include <array>
#include <optional>
#include <string>

#include <glibmm/main.h>

#include "Lumvane/Engine/HardwareKeys.h"

// Xlib's macros clash with other names, so it comes last.
#ifdef GDK_WINDOWING_X11
#include <X11/XKBlib.h>
#include <gdk/x11/gdkx.h>
#endif

namespace lumvane {

namespace {

// Groups past the layout's last wrap round to its first ones, so four cover every layout set the
// desktop offers.
constexpr int groupsTried = 4;

struct Translation {
    GdkDisplay* display;
    int group;

    guint keyval(PhysicalKey key, GdkModifierType state) const {
        const auto keycode = HardwareKeys::xkbKeycode(code(key));
        guint keyval = 0;
        int effectiveGroup = 0;
        int level = 0;
        GdkModifierType consumed{};
        if (!keycode || !gdk_display_translate_key(display, *keycode, state, group, &keyval, &effectiveGroup, &level,
                                                   &consumed))
            return 0;
        return keyval;
    }
};

// The character a keyval types; none for dead keys, controls and keys that type nothing.
std::optional<char32_t> printed(guint keyval) {
    if (keyval >= GDK_KEY_dead_grave && keyval <= GDK_KEY_dead_greek)
        return std::nullopt;
    const char32_t character = gdk_keyval_to_unicode(keyval);
    if (character < 0x20 || character == 0x7F)
        return std::nullopt;
    return character;
}

std::string utf8(char32_t character) {
    char bytes[8] = {};
    const int length = g_unichar_to_utf8(character, bytes);
    return std::string(bytes, static_cast<std::size_t>(length));
}

bool isLatin(const Translation& translation) {
    for (PhysicalKey key = PhysicalKey::a; key <= PhysicalKey::z; key = static_cast<PhysicalKey>(ordinal(key) + 1)) {
        const auto character = printed(translation.keyval(key, GdkModifierType{}));
        if (!character || *character > 0x7F || !g_ascii_isalpha(static_cast<gchar>(*character)))
            return false;
    }
    return true;
}

KeyboardLabels::CarriedToLatin carried(const Translation& current) {
    KeyboardLabels::CarriedToLatin map;
    for (int group = 0; group < groupsTried; ++group) {
        const Translation latin{current.display, group};
        if (!isLatin(latin))
            continue;
        for (const PhysicalKey key : allPhysicalKeys)
            for (const GdkModifierType state : {GdkModifierType{}, GDK_SHIFT_MASK}) {
                const auto from = printed(current.keyval(key, state));
                const auto to = printed(latin.keyval(key, state));
                if (from && to && *from != *to)
                    map.emplace(*from, *to);
            }
        break;
    }
    return map;
}

struct Layout {
    int group = 0;
    std::array<guint, physicalKeyCount> plain{}; // level 0 of each key, 0 where it types nothing
    KeyLabels labels{{}, {}};
    KeyboardLabels::CarriedToLatin toLatin;

    // What the display's keyboard prints in that group; nothing without a display.
    static Layout read(int group) {
        Layout layout;
        layout.group = group;
        GdkDisplay* display = gdk_display_get_default();
        if (display == nullptr)
            return layout;
        const Translation translation{display, group};
        KeyLabels::Caps caps;
        for (const PhysicalKey key : allPhysicalKeys) {
            layout.plain[ordinal(key)] = translation.keyval(key, GdkModifierType{});
            if (const auto character = printed(layout.plain[ordinal(key)]))
                caps.emplace(key, utf8(*character));
        }
        // Super changes no level here, so what a key types with Command held is what it types alone.
        layout.labels = KeyLabels(caps, {});
        layout.toLatin = carried(translation);
        return layout;
    }
};

Layout& layout() {
    static Layout current = Layout::read(0);
    return current;
}

void rebuild(int group) {
    Layout fresh = Layout::read(group);
    const bool changed = !(fresh.labels == layout().labels);
    layout() = std::move(fresh);
    if (changed)
        KeyboardLabels::layoutChanged().emit();
}

#ifdef GDK_WINDOWING_X11
// Rebuilt for the group the display's keyboard is in now.
void rebuildFromDisplay(GdkDisplay* display) {
    XkbStateRec state{};
    if (XkbGetState(gdk_x11_display_get_xdisplay(GDK_X11_DISPLAY(display)), XkbUseCoreKbd, &state) == Success)
        rebuild(state.group);
}

// A new keymap (a layout loaded, a keyboard plugged in) or another group.
bool changesTheKeys(Display* xdisplay, const XkbEvent& event) {
    static int xkbEvents = -1;
    if (xkbEvents < 0 && !XkbQueryExtension(xdisplay, nullptr, &xkbEvents, nullptr, nullptr, nullptr))
        xkbEvents = 0;
    if (xkbEvents == 0 || event.type != xkbEvents)
        return false;
    const int kind = event.any.xkb_type;
    return kind == XkbNewKeyboardNotify || kind == XkbMapNotify ||
           (kind == XkbStateNotify && (event.state.changed & (XkbGroupStateMask | XkbGroupLockMask)) != 0);
}

// GDK reads its keymap again only as it handles the event, after this handler, so the labels are
// read on a later turn; the several events of one keymap loaded are read together.
gboolean keyboardEvent(GdkX11Display* display, gpointer xevent, gpointer) {
    static bool pending = false;
    if (pending || !changesTheKeys(gdk_x11_display_get_xdisplay(display), *static_cast<const XkbEvent*>(xevent)))
        return FALSE;
    pending = true;
    Glib::signal_idle().connect_once([display = GDK_DISPLAY(display)] {
        pending = false;
        rebuildFromDisplay(display);
    });
    return FALSE;
}
#endif

} // namespace

void KeyboardLabels::watchDisplay() {
#ifdef GDK_WINDOWING_X11
    static bool watching = false;
    GdkDisplay* display = gdk_display_get_default();
    if (watching || display == nullptr || !GDK_IS_X11_DISPLAY(display))
        return;
    watching = true;
    g_signal_connect(display, "xevent", G_CALLBACK(keyboardEvent), nullptr);
#endif
}

const KeyLabels& KeyboardLabels::current() { return layout().labels; }

const KeyboardLabels::CarriedToLatin& KeyboardLabels::carriedToLatin() { return layout().toLatin; }

sigc::signal<void()>& KeyboardLabels::layoutChanged() {
    static sigc::signal<void()> signal;
    return signal;
}

void KeyboardLabels::noteKeyEvent(GdkEvent* event) {
    const auto type = gdk_event_get_event_type(event);
    if (type != GDK_KEY_PRESS && type != GDK_KEY_RELEASE)
        return;
    const int group = static_cast<int>(gdk_key_event_get_layout(event));
    if (group != layout().group) {
        rebuild(group);
        return;
    }
    if (gdk_key_event_get_level(event) != 0)
        return;
    const auto code = HardwareKeys::virtualKeyCode(gdk_key_event_get_keycode(event));
    const auto key = code ? physicalKey(*code) : std::nullopt;
    if (key && layout().plain[ordinal(*key)] != gdk_key_event_get_keyval(event))
        rebuild(group);
}

} // namespace lumvane
