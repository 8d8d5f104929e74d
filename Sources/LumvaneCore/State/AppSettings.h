#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/State/InterfaceScale.h"
#include "LumvaneCore/State/TerminalTextSize.h"

namespace lumvane {

// The user's settings, kept in settings.json.
struct AppSettings {
    TerminalTextSize textSize;
    // None is the system's monospaced font; a family is never the empty text.
    std::optional<std::string> fontFamily;
    InterfaceScale interfaceScale;
    bool waitingBanners = true;

    // Text size, font and interface size at their defaults; the banner switch is no part of the look.
    bool appearanceIsDefault() const;
    // Whether the terminal panes must be drawn again: only the text size and the font count.
    bool panesDiffer(const AppSettings& other) const;
    // Puts the look back to its defaults and leaves the banner switch alone.
    [[nodiscard]] bool resetAppearance();

    // The settings.json object: "textSize" always, the other keys only when they differ from their
    // defaults, so a file of defaults holds only the text size.
    nlohmann::json encoded() const;
    // None when the contents are not an object or a known key has a value of the wrong type (a
    // string or a fractional number for an integer key, a number for the banner switch). Unknown keys
    // and null values are ignored; values out of range are clamped or fall back to the default.
    static std::optional<AppSettings> decoded(const nlohmann::json& json);

    friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::AppSettings> {
    std::size_t operator()(const lumvane::AppSettings& settings) const noexcept {
        std::size_t seed = 0;
        lumvane::hashCombine(seed, settings.textSize);
        lumvane::hashCombine(seed, settings.fontFamily);
        lumvane::hashCombine(seed, settings.interfaceScale);
        lumvane::hashCombine(seed, settings.waitingBanners);
        return seed;
    }
};
