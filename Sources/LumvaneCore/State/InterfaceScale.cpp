/*
 * Holds interface sizes to the fixed steps and converts lengths given at 100 %. stored and
 * neighbour both find a percentage's place through stepIndex, and width builds on scaled.
 */
#include "LumvaneCore/State/InterfaceScale.h"

#include <algorithm>
#include <cmath>

namespace lumvane {

namespace {

constexpr double sheetMargin = 32;

std::optional<std::size_t> stepIndex(std::int64_t percent) {
    const auto found = std::find(InterfaceScale::steps.begin(), InterfaceScale::steps.end(), percent);
    if (found == InterfaceScale::steps.end()) return std::nullopt;
    return static_cast<std::size_t>(found - InterfaceScale::steps.begin());
}

} // namespace

InterfaceScale InterfaceScale::stored(std::int64_t percent) {
    if (const auto index = stepIndex(percent)) return {steps[*index]};
    return {actual};
}

std::string InterfaceScale::label() const { return std::to_string(percent) + "%"; }

InterfaceScale InterfaceScale::neighbour(int offset) const {
    const auto index = stepIndex(percent);
    if (!index) return *this;
    // Signed arithmetic lets a move below the first step become -1 and be refused, where an
    // unsigned index would wrap.
    const auto target = static_cast<std::int64_t>(*index) + offset;
    if (target < 0 || target >= static_cast<std::int64_t>(steps.size())) return *this;
    return {steps[static_cast<std::size_t>(target)]};
}

double InterfaceScale::scaled(double length) const {
    if (percent == actual) return length;
    // Rounding the absolute value treats both signs alike: at 125 %, 18 becomes 22.5 and then 23,
    // and -18 gives -23.
    const double magnitude = std::floor(std::fabs(length) * percent / 100 + 0.5);
    // 0.0 - magnitude rather than -magnitude, so that a negative length that rounds to zero gives +0.
    return length < 0 ? 0.0 - magnitude : magnitude;
}

double InterfaceScale::width(double base, std::optional<double> roomWidth) const {
    const double sheet = scaled(base);
    // Without a room width the limit works out to the scaled sheet itself, so only the one-point
    // minimum can change it.
    const double room = roomWidth.value_or(sheet + sheetMargin);
    return std::min(sheet, std::max(room - sheetMargin, 1.0));
}

} // namespace lumvane
