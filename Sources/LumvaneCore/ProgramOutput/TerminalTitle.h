#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumvane {

// The one cleaning every title and name taken from a program (window titles, process names, names
// typed by the user) goes through before it is stored or shown.
struct TerminalTitle {
    // The most user-perceived characters a cleaned title keeps.
    static constexpr std::size_t limit = 256;

    // Runs of white space become one space (none at either end); controls and invisible format
    // characters are dropped. None when nothing visible is left.
    static std::optional<std::string> clean(std::string_view title);
};

} // namespace lumvane
