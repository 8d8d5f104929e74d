#pragma once

#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumvane {

// Reading JSON that someone else wrote, with a bound on how deep it may nest.
struct JsonNesting {
    // Parses the whole text, or answers a discarded value when it is no JSON or nests deeper than
    // `deepest`. The parser keeps its own stack; the bound keeps every later walk of the value
    // (reading, comparing, destroying), which recurses, shallow.
    static nlohmann::json parsed(std::string_view bytes, int deepest);
};

} // namespace lumvane
