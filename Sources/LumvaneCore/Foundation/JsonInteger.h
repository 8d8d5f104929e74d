#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace lumvane {

// Reads a JSON number as a whole number the way the stored files mean it: an integer, or a number
// written with a fraction or exponent whose value is whole (13.0, 1e2). A fractional value, a
// value outside the 64-bit range and anything that is not a number give none; no value is ever
// narrowed out of range on the way.
struct JsonInteger {
    static std::optional<std::int64_t> read(const nlohmann::json& json);
};

} // namespace lumvane
