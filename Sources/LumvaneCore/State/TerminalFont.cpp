/*
 * Turns the stored font choice into one of three cases, and the case into the family to draw with.
 */
#include "LumvaneCore/State/TerminalFont.h"

#include <algorithm>

namespace lumvane {

TerminalFont TerminalFont::of(const std::optional<std::string>& stored, const std::vector<std::string>& installed) {
    if (!stored) return systemMonospaced();
    if (std::find(installed.begin(), installed.end(), *stored) != installed.end()) return family(*stored);
    return missing(*stored);
}

// A missing family gives none too, just like the system font.
std::optional<std::string> TerminalFont::drawnFamily() const {
    if (const auto* installed = std::get_if<Family>(&value)) return installed->name;
    return std::nullopt;
}

} // namespace lumvane
