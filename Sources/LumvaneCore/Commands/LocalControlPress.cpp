/*
 * Translates a key code and the held modifiers into an answer for the control that has the
 * keyboard, keeping no state between calls. The list and divider translators first turn away
 * modifiers they do not allow, then test the confirming keys, then the rest. An empty answer
 * passes the key on, whereas a consume answer ends it at the control.
 */
#include "LumvaneCore/Commands/LocalControlPress.h"

namespace lumvane {

namespace {

using Code = LocalControlPress::Code;

// Shift is left out because it carries a meaning here: a coarse step on arrows, backwards on Tab.
const Modifiers notShift = Modifiers::control | Modifiers::option | Modifiers::command;

bool confirms(std::uint16_t code) { return code == Code::returnKey || code == Code::keypadEnter; }

// An arrow moves a divider only along its own split; across it the key is swallowed.
LocalControlPress::Divider arrow(bool increasing, bool shift, PaneTree::Direction along,
                                 std::optional<PaneTree::Direction> direction) {
    // An absent direction also compares unequal to `along`, so without a split every arrow is
    // consumed.
    if (direction != along)
        return LocalControlPress::Divider::consume();
    return LocalControlPress::Divider::adjust(increasing, shift);
}

} // namespace

std::optional<LocalControlPress::List> LocalControlPress::list(std::uint16_t code, Modifiers held, bool repeat) {
    if (!held.empty())
        return std::nullopt;
    // A repeat is consumed so that holding the key activates a row once; the arrows below ignore
    // `repeat`, so holding one keeps walking.
    if (confirms(code))
        return repeat ? List::consume() : List::activate();
    switch (code) {
    case Code::space: return repeat ? List::consume() : List::toggle();
    case Code::escape: return List::cancel();
    case Code::leftArrow: return List::left();
    case Code::rightArrow: return List::right();
    case Code::downArrow: return List::move(1);
    case Code::upArrow: return List::move(-1);
    default: return std::nullopt;
    }
}

std::optional<LocalControlPress::Divider> LocalControlPress::divider(std::uint16_t code, Modifiers held, bool repeat,
                                                                     std::optional<PaneTree::Direction> direction) {
    if (held.intersects(notShift))
        return std::nullopt;
    const bool shift = held.contains(Modifiers::shift);
    if (confirms(code))
        return shift || repeat ? Divider::consume() : Divider::commit();
    switch (code) {
    case Code::tab: return Divider::cycle(shift);
    case Code::escape: return Divider::cancel();
    // Shift-Left on a split to the right gives adjust(false, true); on a downward split the same
    // key is consumed.
    case Code::leftArrow: return arrow(false, shift, PaneTree::Direction::right, direction);
    case Code::rightArrow: return arrow(true, shift, PaneTree::Direction::right, direction);
    case Code::upArrow: return arrow(false, shift, PaneTree::Direction::down, direction);
    case Code::downArrow: return arrow(true, shift, PaneTree::Direction::down, direction);
    default: return Divider::consume();
    }
}

std::optional<bool> LocalControlPress::confirmsButton(std::uint16_t code, Modifiers held, bool repeat) {
    if (!held.empty() || !(confirms(code) || code == Code::space))
        return std::nullopt;
    // A repeat gives a present `false`, not an empty answer, so callers must test for a value
    // before reading it.
    return !repeat;
}

std::optional<bool> LocalControlPress::cyclesFocus(std::uint16_t code, Modifiers held) {
    if (code != Code::tab || held.intersects(notShift))
        return std::nullopt;
    return held.contains(Modifiers::shift);
}

bool LocalControlPress::canFocusFromAccessibility(bool inKeyWindow, bool hidden, Size visible) {
    // Written as "greater than" so that a size that is not a number never counts as visible.
    return inKeyWindow && !hidden && visible.width > 0 && visible.height > 0;
}

} // namespace lumvane
