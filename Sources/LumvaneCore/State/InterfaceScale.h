#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lumvane {

// The interface size the user picked. Every length of the interface is written at 100 % and passed
// through scaled() to reach the current size.
struct InterfaceScale {
    static constexpr std::array steps{90, 100, 110, 125, 150};
    static constexpr int actual = 100;

    int percent = actual;

    // A stored size: one of the steps, anything else is the actual size.
    static InterfaceScale stored(std::int64_t percent);

    std::string label() const; // "125%"
    bool isActual() const { return percent == actual; }

    // The step this many places away; the size itself at either end, or when it is not a step.
    InterfaceScale neighbour(int offset) const;
    InterfaceScale bigger() const { return neighbour(+1); }
    InterfaceScale smaller() const { return neighbour(-1); }

    // A length given at 100 %, at this size: untouched at 100 %, else whole points rounded half away
    // from zero. Lengths stay doubles throughout, so any value (infinite, NaN) is safe to pass.
    double scaled(double length) const;

    // The width of a sheet over a window whose width is roomWidth: the scaled base width, held to 32
    // points less than the room and never less than one point.
    double width(double base, std::optional<double> roomWidth) const;

    friend bool operator==(const InterfaceScale&, const InterfaceScale&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::InterfaceScale> {
    std::size_t operator()(const lumvane::InterfaceScale& scale) const noexcept {
        return std::hash<int>{}(scale.percent);
    }
};
