/*
 * Turns a key into a scroll step and a step into an offset within the content. The two halves meet
 * only in the step value, so key handling knows no sizes and the arithmetic knows no keys.
 */
#include "LumvaneCore/Commands/MapScroll.h"

#include <algorithm>

#include "LumvaneCore/Commands/LocalControlPress.h"

namespace lumvane {

namespace {

constexpr std::uint16_t homeCode = 115;
constexpr std::uint16_t pageUpCode = 116;
constexpr std::uint16_t endCode = 119;
constexpr std::uint16_t pageDownCode = 121;

std::optional<MapScroll> unmodifiedStep(std::uint16_t code) {
    using Code = LocalControlPress::Code;
    switch (code) {
    case Code::upArrow: return MapScroll::lineUp;
    case Code::downArrow: return MapScroll::lineDown;
    case pageUpCode: return MapScroll::pageUp;
    case pageDownCode: return MapScroll::pageDown;
    case Code::space: return MapScroll::pageDown;
    case homeCode: return MapScroll::top;
    case endCode: return MapScroll::bottom;
    default: return std::nullopt;
    }
}

} // namespace

std::optional<MapScroll> mapScroll(std::uint16_t code, Modifiers held) {
    if (held.empty())
        return unmodifiedStep(code);
    // Equality, not `contains`: Shift with Command held as well gives no step.
    if (held == Modifiers::shift && code == LocalControlPress::Code::space)
        return MapScroll::pageUp;
    return std::nullopt;
}

double offset(MapScroll step, double from, double visible, double content, double line, double overlap) {
    // Content shorter than the view gives 0 here, which pins every step to the top.
    const double largest = std::max(content - visible, 0.0);
    const double page = std::max(visible - overlap, line);
    double target = 0;
    switch (step) {
    case MapScroll::lineUp: target = from - line; break;
    case MapScroll::lineDown: target = from + line; break;
    case MapScroll::pageUp: target = from - page; break;
    case MapScroll::pageDown: target = from + page; break;
    case MapScroll::top: target = 0; break;
    case MapScroll::bottom: target = largest; break;
    }
    return std::min(std::max(target, 0.0), largest);
}

} // namespace lumvane
