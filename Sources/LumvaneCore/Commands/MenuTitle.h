#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumvane {

// Titles are written once in sentence case; the main menu shows them in title case. Templates
// carry slots that are filled with a project, session or workspace name when shown: casing comes
// first so that a filled-in name keeps its own letters.
struct MenuTitle {
    // The placeholder of a template, U+FFFC OBJECT REPLACEMENT CHARACTER.
    static constexpr std::string_view slot = "\uFFFC";

    // The title in title case (small words inside stay lower case), then filled.
    static std::string titleCase(std::string_view title, const std::vector<std::string>& values);
    // Replaces the slots in order with the values; spare slots stay, spare values are ignored.
    static std::string fill(std::string_view title, const std::vector<std::string>& values);
    // At most `count` user-perceived characters; a cut text loses its edge spaces and tabs.
    static std::string cut(std::string_view title, std::size_t count);
};

} // namespace lumvane
