/*
 * Keeps the current width apart from the one last handed out for remembering, so callers get a
 * value only when the two differ.
 */
#include "LumvaneCore/SessionList/SidebarWidth.h"

#include <cmath>

namespace lumvane {

double SidebarWidth::clamped(double width) {
    // NaN would fail both comparisons and come back unchanged, so callers test for finite widths
    // first.
    if (width <= Bounds::minimum) return Bounds::minimum;
    if (width > Bounds::maximum) return Bounds::maximum;
    return width;
}

// written_ copies kept_, which is declared earlier and so is initialized first. A remembered 500
// makes both 400.
SidebarWidth::SidebarWidth(std::optional<double> remembered)
    : kept_(clamped(remembered && std::isfinite(*remembered) ? *remembered : Bounds::opening)), written_(kept_) {}

void SidebarWidth::moves() {
    ++moving_;
}

void SidebarWidth::settles() {
    // Moves are counted because they may overlap; a surplus call leaves the count at zero.
    if (moving_ > 0) --moving_;
}

void SidebarWidth::takesHold() {
    handOnTheDivider_ = true;
}

void SidebarWidth::reports(double width) {
    if (isMoving() || !handOnTheDivider_ || !std::isfinite(width)) return;
    kept_ = clamped(width);
}

std::optional<double> SidebarWidth::theHandLetGo(bool shut) {
    handOnTheDivider_ = false;
    if (shut) {
        kept_ = written_;
        return std::nullopt;
    }
    return rememberKept();
}

std::optional<double> SidebarWidth::choose(double width) {
    if (!std::isfinite(width) || isMoving() || handOnTheDivider_) return std::nullopt;
    kept_ = clamped(width);
    return rememberKept();
}

std::optional<double> SidebarWidth::rememberKept() {
    if (kept_ == written_) return std::nullopt;
    written_ = kept_;
    return kept_;
}

} // namespace lumvane
