#pragma once

#include <cstddef>
#include <string>

#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

// The words the sidebar shows in place of the groups while the list has none. The key is named
// by its plain label, as it is engraved, not as the current layout prints it.
struct EmptySidebar {
    std::string title = "No projects yet";
    std::string words;

    explicit EmptySidebar(const Keymap& keymap);

    friend bool operator==(const EmptySidebar&, const EmptySidebar&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::EmptySidebar> {
    std::size_t operator()(const lumvane::EmptySidebar& sidebar) const noexcept;
};
