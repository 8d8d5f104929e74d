#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "LumvaneCore/Commands/Modifiers.h"
#include "LumvaneCore/State/UpdateControls.h"

namespace lumvane {

// The settings window's keyboard walk: which section is shown, which stop holds the keyboard,
// what every key press in the window asks the window to do, and the key hints of its foot. Every
// press is answered here; none is passed on. The walk never wraps between sections.
struct SettingsWalk {
    enum class Section { appearance, notifications, updates };
    static constexpr std::array allSections{Section::appearance, Section::notifications, Section::updates};

    // The places that can hold the keyboard; `list` is the section list.
    enum class Stop { list, font, textSize, interfaceScale, reset, banners, checkAutomatically, checkNow };

    // What the window is asked to do after a key press.
    struct Answer {
        struct Swallowed { friend bool operator==(const Swallowed&, const Swallowed&) = default; };
        struct Smaller { friend bool operator==(const Smaller&, const Smaller&) = default; };
        struct Bigger { friend bool operator==(const Bigger&, const Bigger&) = default; };
        struct ScaleDown { friend bool operator==(const ScaleDown&, const ScaleDown&) = default; };
        struct ScaleUp { friend bool operator==(const ScaleUp&, const ScaleUp&) = default; };
        struct Reset { friend bool operator==(const Reset&, const Reset&) = default; };
        struct Banners {
            bool on = false;
            friend bool operator==(const Banners&, const Banners&) = default;
        };
        struct ToggleBanners { friend bool operator==(const ToggleBanners&, const ToggleBanners&) = default; };
        struct AutomaticChecks {
            bool on = false;
            friend bool operator==(const AutomaticChecks&, const AutomaticChecks&) = default;
        };
        struct ToggleAutomaticChecks {
            friend bool operator==(const ToggleAutomaticChecks&, const ToggleAutomaticChecks&) = default;
        };
        struct CheckNow { friend bool operator==(const CheckNow&, const CheckNow&) = default; };
        struct Close { friend bool operator==(const Close&, const Close&) = default; };

        std::variant<Swallowed, Smaller, Bigger, ScaleDown, ScaleUp, Reset, Banners, ToggleBanners, AutomaticChecks,
                     ToggleAutomaticChecks, CheckNow, Close>
            value;

        static Answer swallowed() { return {Swallowed{}}; }
        static Answer smaller() { return {Smaller{}}; }
        static Answer bigger() { return {Bigger{}}; }
        static Answer scaleDown() { return {ScaleDown{}}; }
        static Answer scaleUp() { return {ScaleUp{}}; }
        static Answer reset() { return {Reset{}}; }
        static Answer banners(bool on) { return {Banners{on}}; }
        static Answer toggleBanners() { return {ToggleBanners{}}; }
        static Answer automaticChecks(bool on) { return {AutomaticChecks{on}}; }
        static Answer toggleAutomaticChecks() { return {ToggleAutomaticChecks{}}; }
        static Answer checkNow() { return {CheckNow{}}; }
        static Answer close() { return {Close{}}; }

        friend bool operator==(const Answer&, const Answer&) = default;
    };

    // One key hint of the foot: the key as printed, then what it does.
    struct Hint {
        std::string cap;
        std::string word;
        friend bool operator==(const Hint&, const Hint&) = default;
    };

    Section section = Section::appearance;
    Stop stop = Stop::font;

    // The controls of a section in Tab order; `resetAvailable` is whether the appearance is off its
    // defaults. The walk's ring is these followed by `list`.
    static std::vector<Stop> controls(Section section, bool resetAvailable, UpdateControls updates);

    // Answers a key press by its virtual key code; a stop whose control has gone is settled first.
    Answer press(std::uint16_t code, Modifiers held, bool repeating, bool resetAvailable, UpdateControls updates);
    // Moves a stop whose control no longer exists to its nearest remaining neighbour.
    bool settle(bool resetAvailable, UpdateControls updates);
    // Shows a section with its first control holding the keyboard, or the list when it has none.
    bool land(Section section, bool resetAvailable, UpdateControls updates);
    // Shows a section with the list holding the keyboard.
    bool choose(Section section);
    // A control took the keyboard by other means (a click): follows it when it is one of the shown
    // section's controls; the list always.
    bool focus(Stop stop, bool resetAvailable, UpdateControls updates);
    // The foot's hints for the recorded stop, not settled; `filtering` is whether the font
    // filter holds text.
    std::vector<Hint> foot(bool resetAvailable, bool filtering, UpdateControls updates) const;

    friend bool operator==(const SettingsWalk&, const SettingsWalk&) = default;

private:
    static Stop settled(Stop stop, bool resetAvailable, UpdateControls updates);
    void step(bool backward, bool resetAvailable, UpdateControls updates);
    Answer answer(std::uint16_t code, bool confirms, bool repeating);
    void moveSection(int offset);
};

// "Appearance", "Notifications", "Updates": the section list's titles.
std::string_view title(SettingsWalk::Section section);
// What the command palette offers the section as, and the words it also matches.
std::string_view searchTitle(SettingsWalk::Section section);
std::span<const std::string_view> searchKeywords(SettingsWalk::Section section);

} // namespace lumvane

template <>
struct std::hash<lumvane::SettingsWalk> {
    std::size_t operator()(const lumvane::SettingsWalk& walk) const noexcept;
};

template <>
struct std::hash<lumvane::SettingsWalk::Answer> {
    std::size_t operator()(const lumvane::SettingsWalk::Answer& answer) const noexcept;
};

template <>
struct std::hash<lumvane::SettingsWalk::Hint> {
    std::size_t operator()(const lumvane::SettingsWalk::Hint& hint) const noexcept;
};
