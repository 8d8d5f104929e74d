/*
 * Keeps the state behind a find bar and answers the questions its controller asks about keys,
 * refusals and layout. An edit or an invalidation raises the result counter, ticket() copies the
 * counters for one search, and complete() accepts the answer if nothing has moved since. The
 * status set along the way picks the text of the status line. Key presses take a separate path
 * that touches none of this state: the keymap is asked first, then Escape, then the rules for a
 * button or the field. The geometry functions depend on their arguments alone.
 */
#include "LumvaneCore/ProgramOutput/TerminalFind.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "LumvaneCore/Commands/LocalControlPress.h"
#include "LumvaneCore/Commands/PhysicalKey.h"
#include "LumvaneCore/Foundation/RawValue.h"

namespace lumvane {

namespace {

using Code = LocalControlPress::Code;

// Shift is left out because Shift+Tab must still reach the backward cycle in buttonPress.
constexpr Modifiers commandLike = Modifiers::of({Modifiers::control, Modifiers::option, Modifiers::command});

bool isReturn(std::uint16_t code) { return code == Code::returnKey || code == Code::keypadEnter; }

bool isFindAction(Action action) {
    return action == Action::findInTerminal || action == Action::findNextInTerminal ||
           action == Action::findPreviousInTerminal;
}

// A bound chord while the bar has the keyboard.
TerminalFind::Press boundPress(Action action, bool repeating) {
    using Press = TerminalFind::Press;
    if (isFindAction(action)) {
        // Holding a find chord down acts once; its repeats are swallowed, not passed on to the
        // field.
        if (repeating) return Press::consume();
        if (action == Action::findInTerminal) return Press::focusQuery();
        return action == Action::findNextInTerminal ? Press::next() : Press::previous();
    }
    switch (TerminalFind::localRoute(action)) {
    case TerminalFind::LocalRoute::app:
    case TerminalFind::LocalRoute::surface:
        return repeating && !allowsKeyRepeat(action) ? Press::consume() : Press::perform(action);
    case TerminalFind::LocalRoute::nativeEditing:
        return Press::native();
    case TerminalFind::LocalRoute::refused:
        break;
    }
    // A refused chord is still swallowed, so it does not reach the field as ordinary input.
    return Press::consume();
}

TerminalFind::Press buttonPress(std::uint16_t code, Modifiers held, bool repeating, bool composing) {
    using Press = TerminalFind::Press;
    // An empty answer means the key is not decided here and falls through to Tab and Return; a
    // contained false swallows it.
    if (const auto confirms = LocalControlPress::confirmsButton(code, held, repeating))
        return *confirms ? Press::confirm() : Press::consume();
    if (code == Code::tab) {
        if (held.intersects(commandLike)) return Press::native();
        return Press::cycle(held.contains(Modifiers::shift));
    }
    if (isReturn(code)) {
        if (repeating) return Press::consume();
        return composing ? Press::composition() : Press::native();
    }
    return Press::native();
}

// Composition is tested before the modifiers, so a Return pressed while composing does not start a
// search. The match on Shift is exact: Shift+Return goes to the previous match, but
// Shift+Command+Return stays native.
TerminalFind::Press fieldPress(std::uint16_t code, Modifiers held, bool repeating, bool composing) {
    using Press = TerminalFind::Press;
    if (!isReturn(code)) return Press::native();
    if (repeating) return Press::consume();
    if (composing) return Press::composition();
    if (held.empty()) return Press::next();
    return held == Modifiers::shift ? Press::previous() : Press::native();
}

} // namespace

std::string_view rawValue(TerminalFind::Status status) {
    using Status = TerminalFind::Status;
    switch (status) {
    case Status::empty: return "empty";
    case Status::edited: return "edited";
    case Status::found: return "found";
    case Status::missed: return "missed";
    case Status::output: return "output";
    case Status::layout: return "layout";
    case Status::screen: return "screen";
    }
    return "";
}

std::string_view rawValue(TerminalFind::Direction direction) {
    return direction == TerminalFind::Direction::next ? "next" : "previous";
}

std::optional<TerminalFind::Status> TerminalFind::status(std::string_view raw) {
    return caseWithRawValue(allStatuses, raw);
}

std::optional<TerminalFind::Direction> TerminalFind::direction(std::string_view raw) {
    return caseWithRawValue(allDirections, raw);
}

TerminalFind::Press::Press(std::uint16_t code, Modifiers held, bool repeating, bool button, bool composing,
                           const Keymap& keymap)
    : value(Native{}) {
    // Bindings come first, so a chord bound in the keymap overrides the built-in meaning of
    // Escape, Tab or Return. A code without a physical key skips the lookup and gets the built-in
    // rules.
    if (const auto key = physicalKey(code)) {
        if (const auto action = keymap.action(Key{*key, held})) {
            *this = boundPress(*action, repeating);
            return;
        }
    }
    if (code == Code::escape)
        *this = repeating ? consume() : close();
    else
        *this = button ? buttonPress(code, held, repeating, composing) : fieldPress(code, held, repeating, composing);
}

// Both counters start at 0 in every bar, so the random id is what keeps a ticket from an earlier
// bar on the same terminal from matching.
TerminalFind::TerminalFind(Identity identity) : identity_(std::move(identity)), interaction_(Uuid::random()) {}

// Both counters rise even if the text comes out the same, so a search still running from before
// the edit is dropped.
void TerminalFind::edit(std::string_view text) {
    query_ = singleLine(text);
    ++queryGeneration_;
    ++resultGeneration_;
    status_ = query_.empty() ? Status::empty : Status::edited;
}

// The query counter stays, as the text has not changed; raising the result counter is enough to
// make tickets stale. With an empty query the given status is ignored.
void TerminalFind::invalidate(Status status, bool alternate) {
    alternate_ = alternate;
    ++resultGeneration_;
    status_ = query_.empty() ? Status::empty : status;
}

std::optional<TerminalFind::Ticket> TerminalFind::ticket() const {
    if (query_.empty()) return std::nullopt;
    return Ticket{identity_, interaction_, queryGeneration_, resultGeneration_};
}

bool TerminalFind::complete(const Ticket& ticket, bool found, bool alternate) {
    // With an empty query ticket() is none, which equals no ticket, so a late result is turned
    // away then too.
    if (this->ticket() != ticket) return false;
    alternate_ = alternate;
    status_ = found ? Status::found : Status::missed;
    // Uses the ticket up: one taken at result generation 4 leaves the counter at 5, and a second
    // delivery fails the comparison above.
    ++resultGeneration_;
    return true;
}

std::string_view TerminalFind::feedback() const {
    switch (status_) {
    case Status::empty: return "";
    case Status::edited: return "Press Return to find.";
    case Status::found: return alternate_ ? "Current screen · Wraps" : "";
    case Status::missed: return alternate_ ? "No match on current screen." : "No match in retained output.";
    case Status::output: return "Output changed. Press Return to find.";
    case Status::layout: return "Layout changed. Press Return to find.";
    case Status::screen: return "Screen changed. Press Return to find.";
    }
    return "";
}

std::string TerminalFind::singleLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char byte = text[i];
        // Skips the LF of a pair while byte still holds the CR, so "a\r\nb" becomes "a b" but
        // "a\n\nb" gets two spaces.
        if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        line += byte == '\r' || byte == '\n' ? ' ' : byte;
    }
    return line;
}

// The order decides which reason is shown: a stopped session in a hidden, narrow pane reports that
// it is stopped.
std::optional<std::string_view> TerminalFind::refusal(bool visible, bool stopped, double width) {
    if (stopped) return stoppedReason;
    if (!visible) return detachedReason;
    // Written so that NaN, which compares false with everything, is refused as well.
    if (!std::isfinite(width) || !(width >= narrowestPane)) return narrowReason;
    return std::nullopt;
}

std::optional<std::string_view> TerminalFind::localRefusal(Action action, bool ownsInput) {
    if (!ownsInput || localRoute(action) != LocalRoute::refused) return std::nullopt;
    return localReason;
}

TerminalFind::LocalRoute TerminalFind::localRoute(Action action) {
    switch (action) {
    case Action::copy:
    case Action::paste:
    case Action::selectAll:
        return LocalRoute::nativeEditing;
    case Action::toggleSidebar:
    case Action::toggleFullScreen:
    case Action::biggerText:
    case Action::smallerText:
    case Action::actualSize:
    case Action::nextWindow:
    case Action::findInTerminal:
    case Action::findNextInTerminal:
    case Action::findPreviousInTerminal:
    case Action::quit:
        return LocalRoute::app;
    case Action::projectSettings:
    case Action::workspaceSettings:
    case Action::commandPalette:
    case Action::shortcutMap:
    case Action::renameSession:
    case Action::about:
    case Action::checkForUpdates:
    case Action::settings:
        return LocalRoute::surface;
    // An action without a case above is refused while find has the keyboard, so a new command must
    // be listed to work there.
    default:
        return LocalRoute::refused;
    }
}

bool TerminalFind::keepsTitle(double width) { return width >= narrowestTitledPane; }

double TerminalFind::barWidth(InterfaceScale scale, double card, double leading, bool keepsTitle) {
    constexpr double base = 320;
    if (scale.isActual()) return base;
    const double wanted = scale.scaled(base);
    if (wanted <= base) return wanted;
    // The floor of 1 keeps the width positive when the leading content fills the card.
    const double room = std::max(card - 16 - leading, 1.0);
    if (!keepsTitle) return std::min(room, wanted);
    const double besideTitle = room - scale.scaled(138);
    // Say the scaled width is 480 and the title's share 207. With a room of 644, 437 is left
    // beside the title and the bar takes it. With a room of 504 only 297 is left, less than the
    // base, so the bar takes 320 and cuts into the title's share.
    return besideTitle >= base ? std::min(besideTitle, wanted) : std::min(room, base);
}

double TerminalFind::fieldFontSize(InterfaceScale scale) {
    // The scaled 20 points at 150 % crowd the bar's controls.
    if (scale.percent == 150) return 18;
    return scale.scaled(13);
}

TerminalFind::BarRows TerminalFind::barRows(InterfaceScale scale, double statusLine) {
    // The status row ends at 49. With a status line of 14, controls of 24 start at 10 and end at
    // 34, one point above the status row at 35. Controls of 36 are cut to 35 and start at 0, so
    // they touch that row without overlapping it.
    const double controlHeight = std::min(49 - statusLine, scale.scaled(24));
    return {std::max(48 - statusLine - controlHeight, 0.0), controlHeight, 49 - statusLine, statusLine};
}

std::optional<TerminalFind::Lines> TerminalFind::repaintRows(Lines selected, int top, int rows) {
    const int lower = std::max(selected.lower - top, 0);
    const int upper = std::min(selected.upper - top, rows - 1);
    if (upper < lower) return std::nullopt;
    return Lines{lower, upper};
}

} // namespace lumvane
