#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "LumvaneCore/Commands/Action.h"

namespace lumvane {

// The text size of the terminal panes, in points, always within smallest...largest.
class TerminalTextSize {
public:
    static constexpr int smallest = 9;
    static constexpr int largest = 28;
    static constexpr int actual = 13;

    constexpr TerminalTextSize() = default;
    // Any value, clamped into smallest...largest.
    constexpr explicit TerminalTextSize(std::int64_t points)
        : points_(static_cast<int>(points < smallest ? smallest : points > largest ? largest : points)) {}

    constexpr int points() const { return points_; }
    constexpr bool canGrow() const { return points_ < largest; }
    constexpr bool canShrink() const { return points_ > smallest; }
    constexpr bool isActual() const { return points_ == actual; }
    constexpr TerminalTextSize bigger() const { return TerminalTextSize(points_ + 1); }
    constexpr TerminalTextSize smaller() const { return TerminalTextSize(points_ - 1); }

    // For the three text-size commands, whether they can run at this size; none for any other action.
    std::optional<bool> allows(Action action) const;
    // The size the three text-size commands give; none for any other action.
    std::optional<TerminalTextSize> after(Action action) const;

    // The size kept in the legacy text-size file: an object with an integer "points", clamped.
    // None when the contents do not decode.
    static std::optional<TerminalTextSize> legacy(std::string_view contents);
    // The size kept in the legacy text-size file at the path; none when it cannot be read or
    // does not decode.
    static std::optional<TerminalTextSize> stored(const std::string& path);

    friend bool operator==(const TerminalTextSize&, const TerminalTextSize&) = default;

private:
    int points_ = actual;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::TerminalTextSize> {
    std::size_t operator()(const lumvane::TerminalTextSize& size) const noexcept {
        return std::hash<int>{}(size.points());
    }
};
