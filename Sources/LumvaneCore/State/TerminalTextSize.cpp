/*
 * Applies the text-size commands to a size and reads a size back from the legacy JSON file.
 * Clamping is left to the constructor, so neither path checks the range itself.
 */
#include "LumvaneCore/State/TerminalTextSize.h"

#include <nlohmann/json.hpp>

#include "LumvaneCore/Foundation/JsonInteger.h"
#include "LumvaneCore/State/StateFile.h"

namespace lumvane {

std::optional<bool> TerminalTextSize::allows(Action action) const {
    switch (action) {
    case Action::biggerText: return canGrow();
    case Action::smallerText: return canShrink();
    case Action::actualSize: return !isActual();
    default: return std::nullopt;
    }
}

// At a limit the result is the same size, not none: bigger at 28 asks for 29 and is clamped back
// to 28.
std::optional<TerminalTextSize> TerminalTextSize::after(Action action) const {
    switch (action) {
    case Action::biggerText: return bigger();
    case Action::smallerText: return smaller();
    case Action::actualSize: return TerminalTextSize(actual);
    default: return std::nullopt;
    }
}

std::optional<TerminalTextSize> TerminalTextSize::legacy(std::string_view contents) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // ends at the next check.
    const auto json = nlohmann::json::parse(contents, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto points = json.find("points");
    if (points == json.end()) return std::nullopt;
    const auto value = JsonInteger::read(*points);
    if (!value) return std::nullopt;
    return TerminalTextSize(*value);
}

std::optional<TerminalTextSize> TerminalTextSize::stored(const std::string& path) {
    const StateFile::Reading reading = StateFile::read(path);
    if (reading.found != StateFile::Reading::Found::contents) return std::nullopt;
    return legacy(reading.bytes);
}

} // namespace lumvane
