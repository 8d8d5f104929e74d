#pragma once

#include <optional>
#include <string>

namespace lumvane {

// The display the windows go to. Without one the toolkit would only say "cannot open display: "
// with an empty name; the program says what is missing instead and stops.
struct GraphicalDisplay {
    GraphicalDisplay() = delete;

    // Opens the default display; the line to show when there is none to open.
    static std::optional<std::string> open();
};

} // namespace lumvane
