/*
 * Turns key presses in the settings window into answers for the window to carry out, while moving
 * its own section and stop. A press first settles the stop against the controls available now,
 * then deals with Tab and Escape, and leaves the remaining plain keys to the list or to the
 * control that holds the keyboard. The availability arguments are not stored, so each call must
 * pass the current ones. Clicks and direct openings change the same two fields through separate
 * methods, which report whether anything changed.
 */
#include "LumvaneCore/State/SettingsWalk.h"

#include <algorithm>

#include "LumvaneCore/Commands/LocalControlPress.h"
#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

namespace {

using Code = LocalControlPress::Code;
using Stop = SettingsWalk::Stop;
using Answer = SettingsWalk::Answer;
using Hint = SettingsWalk::Hint;

constexpr Modifiers commandLike = Modifiers::of({Modifiers::control, Modifiers::option, Modifiers::command});

// The two stops that a change of update state can take away.
bool isUpdateStop(Stop stop) { return stop == Stop::checkAutomatically || stop == Stop::checkNow; }

// The arrow pair of a stop that works by arrows: what Left and Right answer.
struct Arrows {
    Answer left, right;
};

// On and off stops answer with a fixed value rather than a toggle, so pressing Right twice on
// banners asks for on both times. Stops without a pair give nothing.
std::optional<Arrows> arrows(Stop stop) {
    switch (stop) {
    case Stop::textSize: return Arrows{Answer::smaller(), Answer::bigger()};
    case Stop::interfaceScale: return Arrows{Answer::scaleDown(), Answer::scaleUp()};
    case Stop::banners: return Arrows{Answer::banners(false), Answer::banners(true)};
    case Stop::checkAutomatically: return Arrows{Answer::automaticChecks(false), Answer::automaticChecks(true)};
    default: return std::nullopt;
    }
}

// What a confirming key asks of a stop. The list, font, text size and scale have no such action,
// and their confirming press ends up swallowed.
std::optional<Answer> confirmed(Stop stop) {
    switch (stop) {
    case Stop::reset: return Answer::reset();
    case Stop::banners: return Answer::toggleBanners();
    case Stop::checkAutomatically: return Answer::toggleAutomaticChecks();
    case Stop::checkNow: return Answer::checkNow();
    default: return std::nullopt;
    }
}

const Hint tabNext{"⇥", "Next"};
const Hint escapeClose{"esc", "Close"};

} // namespace

// Empty only for updates that are unavailable; callers must then fall back to the list. The order
// matters: step follows it and land takes the first entry.
std::vector<Stop> SettingsWalk::controls(Section section, bool resetAvailable, UpdateControls updates) {
    switch (section) {
    case Section::appearance:
        if (resetAvailable) return {Stop::font, Stop::textSize, Stop::interfaceScale, Stop::reset};
        return {Stop::font, Stop::textSize, Stop::interfaceScale};
    case Section::notifications:
        return {Stop::banners};
    case Section::updates:
        switch (updates) {
        case UpdateControls::ready: return {Stop::checkAutomatically, Stop::checkNow};
        case UpdateControls::checking: return {Stop::checkAutomatically};
        case UpdateControls::unavailable: return {};
        }
    }
    return {};
}

// Each replacement is itself available under the same arguments, so one pass is enough: checkNow
// goes to checkAutomatically during a check, but straight to the list when updates are
// unavailable. The section is not consulted.
Stop SettingsWalk::settled(Stop stop, bool resetAvailable, UpdateControls updates) {
    switch (stop) {
    case Stop::checkNow:
        if (updates == UpdateControls::unavailable) return Stop::list;
        return updates == UpdateControls::checking ? Stop::checkAutomatically : stop;
    case Stop::checkAutomatically:
        return updates == UpdateControls::unavailable ? Stop::list : stop;
    case Stop::reset:
        return resetAvailable ? stop : Stop::interfaceScale;
    default:
        return stop;
    }
}

bool SettingsWalk::settle(bool resetAvailable, UpdateControls updates) {
    const Stop moved = settled(stop, resetAvailable, updates);
    if (moved == stop) return false;
    stop = moved;
    return true;
}

// Moves one place round the ring of the shown section. In appearance without reset the ring has 4
// places, so going back from font is (0 + 3) % 4 = 3, the list, and going forward from the list is
// (3 + 1) % 4 = 0, font. A section without controls leaves a ring of one, and the stop stays on
// the list.
void SettingsWalk::step(bool backward, bool resetAvailable, UpdateControls updates) {
    std::vector<Stop> ring = controls(section, resetAvailable, updates);
    ring.push_back(Stop::list);
    const auto at = std::find(ring.begin(), ring.end(), stop);
    // The stop belongs to another section or is no longer offered, so there is no place to step
    // from.
    if (at == ring.end()) {
        stop = Stop::list;
        return;
    }
    const auto size = static_cast<std::ptrdiff_t>(ring.size());
    const std::ptrdiff_t index = at - ring.begin();
    // Going back adds size - 1 instead of subtracting 1, because the remainder of a negative
    // number would be negative in C++ and index outside the ring.
    stop = ring[static_cast<std::size_t>((index + (backward ? size - 1 : 1)) % size)];
}

// A move past either end leaves the section as it is: from updates, 2 + 1 = 3 is not below 3. The
// cast relies on allSections listing the sections in the order of their enum values.
void SettingsWalk::moveSection(int offset) {
    const auto index = static_cast<int>(section) + offset;
    if (index >= 0 && index < static_cast<int>(allSections.size())) section = allSections[static_cast<std::size_t>(index)];
}

SettingsWalk::Answer SettingsWalk::press(std::uint16_t code, Modifiers held, bool repeating, bool resetAvailable,
                                         UpdateControls updates) {
    // Taken before settling, which may overwrite the stop.
    const bool wasUpdateStop = isUpdateStop(stop);
    const bool moved = settle(resetAvailable, updates);

    if (code == Code::tab) {
        // Tab steps from the settled stop: on checkNow while a check runs, the stop first becomes
        // checkAutomatically and then moves on to the list. Key repeat is accepted, so a held Tab
        // keeps walking.
        if (!held.intersects(commandLike)) step(held.contains(Modifiers::shift), resetAvailable, updates);
        return Answer::swallowed();
    }
    if (code == Code::escape) return held.empty() ? Answer::close() : Answer::swallowed();
    // An update control that vanished under the press must not let the key act on its neighbour.
    if (!held.empty() || (wasUpdateStop && moved)) return Answer::swallowed();

    // Return on the list enters the section's first control. This has to come before answer, which
    // swallows the key on the list; a repeated Return falls through to there and does nothing.
    if (stop == Stop::list && (code == Code::returnKey || code == Code::keypadEnter) && !repeating) {
        step(false, resetAvailable, updates);
        return Answer::swallowed();
    }
    // No verdict from the button rule counts as not confirming, so the key can still be tried as
    // an arrow.
    const bool confirms = LocalControlPress::confirmsButton(code, held, repeating).value_or(false);
    return answer(code, confirms, repeating);
}

// Expects a settled stop and a press without modifiers, as press ensures. On the list the arrows
// change the section directly and the answer is still swallowed, so the caller learns of the move
// from the walk itself.
SettingsWalk::Answer SettingsWalk::answer(std::uint16_t code, bool confirms, bool repeating) {
    if (stop == Stop::list) {
        if (code == Code::downArrow) moveSection(+1);
        if (code == Code::upArrow) moveSection(-1);
        return Answer::swallowed();
    }
    // Confirmation is decided before the arrows, so a confirming key never reaches the arrow pair.
    if (confirms) return confirmed(stop).value_or(Answer::swallowed());
    const auto pair = arrows(stop);
    if (!pair || (code != Code::leftArrow && code != Code::rightArrow)) return Answer::swallowed();
    // Holding an arrow keeps resizing the text, but one held arrow must not run the whole
    // interface through every size.
    if (repeating && stop == Stop::interfaceScale) return Answer::swallowed();
    return code == Code::leftArrow ? pair->left : pair->right;
}

// The result compares section and stop together, so landing where the walk already stands reports
// no change. For updates, the stop becomes checkAutomatically while a check runs and the list when
// they are unavailable.
bool SettingsWalk::land(Section shown, bool resetAvailable, UpdateControls updates) {
    const std::vector<Stop> first = controls(shown, resetAvailable, updates);
    const SettingsWalk before = *this;
    section = shown;
    stop = first.empty() ? Stop::list : first.front();
    return *this != before;
}

bool SettingsWalk::choose(Section shown) {
    const SettingsWalk before = *this;
    section = shown;
    stop = Stop::list;
    return *this != before;
}

// Refusal and no change both return false and leave the walk untouched; banners, for example, is
// refused while appearance is shown. The current stop is not settled here.
bool SettingsWalk::focus(Stop wanted, bool resetAvailable, UpdateControls updates) {
    if (wanted == stop) return false;
    if (wanted != Stop::list) {
        const std::vector<Stop> shown = controls(section, resetAvailable, updates);
        if (std::find(shown.begin(), shown.end(), wanted) == shown.end()) return false;
    }
    stop = wanted;
    return true;
}

std::vector<Hint> SettingsWalk::foot(bool resetAvailable, bool filtering, UpdateControls updates) const {
    switch (stop) {
    case Stop::list:
        // With no controls Tab would only come back to the list, so its hint is left out.
        if (controls(section, resetAvailable, updates).empty()) return {{"↑↓", "Section"}, escapeClose};
        return {{"⇥", "Controls"}, {"↑↓", "Section"}, escapeClose};
    case Stop::font:
        return {{"↑↓", "Choose"}, tabNext, filtering ? Hint{"esc", "Clear"} : escapeClose};
    case Stop::textSize:
        return {{"←→", "Size"}, tabNext, escapeClose};
    case Stop::interfaceScale:
        return {{"←→", "Scale"}, tabNext, escapeClose};
    case Stop::banners:
    case Stop::checkAutomatically:
        return {{"Space", "Change"}, tabNext, escapeClose};
    case Stop::reset:
    case Stop::checkNow:
        return {{"Space", "Press"}, tabNext, escapeClose};
    }
    return {};
}

std::string_view title(SettingsWalk::Section section) {
    switch (section) {
    case SettingsWalk::Section::appearance: return "Appearance";
    case SettingsWalk::Section::notifications: return "Notifications";
    case SettingsWalk::Section::updates: return "Updates";
    }
    return "";
}

std::string_view searchTitle(SettingsWalk::Section section) {
    switch (section) {
    case SettingsWalk::Section::appearance: return "Appearance settings";
    case SettingsWalk::Section::notifications: return "Notification settings";
    case SettingsWalk::Section::updates: return "Update settings";
    }
    return "";
}

std::span<const std::string_view> searchKeywords(SettingsWalk::Section section) {
    // Static storage keeps these arrays alive after the return, since the span only points at
    // them.
    static constexpr std::string_view appearance[] = {"font", "text size", "interface scale", "scale", "reset"};
    static constexpr std::string_view notifications[] = {"banners"};
    static constexpr std::string_view updates[] = {"automatic", "version"};
    switch (section) {
    case SettingsWalk::Section::appearance: return appearance;
    case SettingsWalk::Section::notifications: return notifications;
    case SettingsWalk::Section::updates: return updates;
    }
    return {};
}

} // namespace lumvane

// Mixes in the same two fields that equality compares, so equal walks hash alike.
std::size_t std::hash<lumvane::SettingsWalk>::operator()(const lumvane::SettingsWalk& walk) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, walk.section);
    lumvane::hashCombine(seed, walk.stop);
    return seed;
}

std::size_t std::hash<lumvane::SettingsWalk::Answer>::operator()(
    const lumvane::SettingsWalk::Answer& answer) const noexcept {
    using Answer = lumvane::SettingsWalk::Answer;
    std::size_t seed = 0;
    // The alternative's index tells banners(true) from automaticChecks(true), whose payloads are
    // the same. Only those two alternatives carry a value; for the rest the index says everything.
    lumvane::hashCombine(seed, answer.value.index());
    if (const auto* banners = std::get_if<Answer::Banners>(&answer.value)) lumvane::hashCombine(seed, banners->on);
    if (const auto* checks = std::get_if<Answer::AutomaticChecks>(&answer.value)) lumvane::hashCombine(seed, checks->on);
    return seed;
}

// Cap and word are mixed in separately and in order, matching the fields equality compares.
std::size_t std::hash<lumvane::SettingsWalk::Hint>::operator()(const lumvane::SettingsWalk::Hint& hint) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, hint.cap);
    lumvane::hashCombine(seed, hint.word);
    return seed;
}
