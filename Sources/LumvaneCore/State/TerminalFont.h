#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

// The font the terminal panes draw with, given the stored family and what is installed.
struct TerminalFont {
    struct Family {
        std::string name;
        friend bool operator==(const Family&, const Family&) = default;
    };
    // A stored family that is not installed: the panes fall back to the system's monospaced font
    // while the stored name stays in the settings.
    struct Missing {
        std::string name;
        friend bool operator==(const Missing&, const Missing&) = default;
    };
    struct SystemMonospaced {
        friend bool operator==(const SystemMonospaced&, const SystemMonospaced&) = default;
    };

    std::variant<Family, Missing, SystemMonospaced> value;

    static TerminalFont family(std::string name) { return {Family{std::move(name)}}; }
    static TerminalFont missing(std::string name) { return {Missing{std::move(name)}}; }
    static TerminalFont systemMonospaced() { return {SystemMonospaced{}}; }

    // The name shown for the system's monospaced font.
    static constexpr std::string_view defaultName = "System monospaced";

    // Installed names are matched exactly, letter case included, as the font map names them.
    static TerminalFont of(const std::optional<std::string>& stored, const std::vector<std::string>& installed);

    // The family to ask the font map for; none draws with the system's monospaced font.
    std::optional<std::string> drawnFamily() const;

    friend bool operator==(const TerminalFont&, const TerminalFont&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::TerminalFont> {
    std::size_t operator()(const lumvane::TerminalFont& font) const noexcept {
        std::size_t seed = 0;
        const auto* family = std::get_if<lumvane::TerminalFont::Family>(&font.value);
        const auto* missing = std::get_if<lumvane::TerminalFont::Missing>(&font.value);
        lumvane::hashCombine(seed, font.value.index());
        lumvane::hashCombine(seed, family ? family->name : missing ? missing->name : std::string());
        return seed;
    }
};
