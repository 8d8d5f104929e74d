/*
 * Sorts a JSON number by how the parser stored it and lets through only what an int64 holds
 * exactly.
 */
#include "LumvaneCore/Foundation/JsonInteger.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace lumvane {

namespace {

constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();
// 2^63 exactly, the first double beyond the 64-bit range (int64 max itself has no double).
constexpr double int64End = 9223372036854775808.0;

std::optional<std::int64_t> wholeValue(double number) {
    if (!std::isfinite(number) || std::trunc(number) != number) return std::nullopt;
    // The lower bound is inclusive because -2^63 fits an int64, while 2^63 does not. The test must
    // come before the cast, which is undefined for a double out of range.
    if (number < -int64End || number >= int64End) return std::nullopt;
    return static_cast<std::int64_t>(number);
}

} // namespace

std::optional<std::int64_t> JsonInteger::read(const nlohmann::json& json) {
    switch (json.type()) {
    case nlohmann::json::value_t::number_integer: return json.get<std::int64_t>();
    // The parser stores integers without a minus sign as unsigned, so a plain 13 arrives here.
    case nlohmann::json::value_t::number_unsigned: {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(int64Max)) return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    case nlohmann::json::value_t::number_float: return wholeValue(json.get<double>());
    default: return std::nullopt;
    }
}

} // namespace lumvane
