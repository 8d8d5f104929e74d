#pragma once

#include <string>

#include <glibmm/spawn.h>

namespace lumvane::testing {

// The display's keyboard layouts switched with setxkbmap, as a desktop's switcher does, and the US
// layout put back when this goes, however the test ends: the tests after it share the display.
class KeyboardLayout {
public:
    explicit KeyboardLayout(const std::string& layouts) { use(layouts); }
    ~KeyboardLayout() { use("us"); }
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;

    static void use(const std::string& layouts) { Glib::spawn_command_line_sync("setxkbmap " + layouts); }
};

} // namespace lumvane::testing
