/*
 * Feeds key codes, held modifiers and the auto-repeat flag to static functions that turn a key
 * press into an answer for a list, a divider, a button or focus cycling. An empty optional means
 * the control does not take the key, which differs from a consume answer or a contained false,
 * where the key is taken without acting. The tests are mostly tables run row by row, and no state
 * is carried from one press to the next. The last test covers the visibility rule for
 * accessibility focus.
 */
#include "LumvaneCore/Commands/LocalControlPress.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

using namespace lumvane;

namespace {

using Code = LocalControlPress::Code;
using List = LocalControlPress::List;
using Divider = LocalControlPress::Divider;
using Direction = PaneTree::Direction;

constexpr std::uint16_t letterA = 0;
const Modifiers shift = Modifiers::shift;

// Every modifier combination but the empty one.
std::vector<Modifiers> everyHeldSet() {
    std::vector<Modifiers> sets;
    // The four modifiers are the bits 1, 2, 4 and 8, so counting from 1 to 15 visits each
    // non-empty combination once. Zero is left out because a plain key press has its own expected
    // answers.
    for (int held = 1; held < 16; ++held)
        sets.push_back(Modifiers{held});
    return sets;
}

} // namespace

TEST(LocalControlPressTests, ListKeys) {
    struct Case {
        std::uint16_t code;
        // Expected answers for an unmodified key: the first press, then its auto-repeat. Return,
        // keypad enter and space act once and swallow their repeats, so holding the key cannot
        // activate or toggle again, while arrows and escape answer the same both times.
        std::optional<List> press;
        std::optional<List> repeat;
    };
    const Case cases[] = {
        {Code::returnKey, List::activate(), List::consume()},
        {Code::keypadEnter, List::activate(), List::consume()},
        {Code::space, List::toggle(), List::consume()},
        {Code::escape, List::cancel(), List::cancel()},
        {Code::leftArrow, List::left(), List::left()},
        {Code::rightArrow, List::right(), List::right()},
        {Code::downArrow, List::move(1), List::move(1)},
        {Code::upArrow, List::move(-1), List::move(-1)},
        {Code::tab, std::nullopt, std::nullopt},
        {letterA, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(LocalControlPress::list(c.code, {}, false), c.press);
        EXPECT_EQ(LocalControlPress::list(c.code, {}, true), c.repeat);
        // A list takes plain keys only: with even one modifier held, including shift, each of
        // these keys is passed on, arrows and escape too.
        for (const Modifiers held : everyHeldSet())
            EXPECT_EQ(LocalControlPress::list(c.code, held, false), std::nullopt) << held.rawValue;
    }
    // Guards the table above: if equality ignored the step, the up and down rows would pass with
    // their directions swapped.
    EXPECT_NE(List::move(1), List::move(-1));
}

TEST(LocalControlPressTests, DividerKeys) {
    struct Case {
        std::string name;
        std::uint16_t code;
        Modifiers held;
        bool repeat;
        // Direction of the split the divider belongs to, or empty when there is none. It decides
        // which arrow pair moves the divider: left and right for a side-by-side split, up and down
        // for a stacked one.
        std::optional<Direction> direction;
        std::optional<Divider> answer;
    };
    // Control, option or command sends the key on, even together with shift; otherwise the divider
    // answers every key listed here, swallowing those it has no use for. In adjust, the first flag
    // is true for right and down, the second true when shift makes the step coarse: shift with
    // left arrow in a side-by-side split gives adjust(false, true). Tab, escape and fitting arrows
    // also work on repeat, but return commits only on a first press without shift.
    const Case cases[] = {
        {"return commits", Code::returnKey, {}, false, Direction::right, Divider::commit()},
        {"keypad enter commits", Code::keypadEnter, {}, false, Direction::down, Divider::commit()},
        {"shift return is swallowed", Code::returnKey, shift, false, Direction::right, Divider::consume()},
        {"repeated return is swallowed", Code::returnKey, {}, true, Direction::right, Divider::consume()},
        {"control return goes on", Code::returnKey, Modifiers::control, false, Direction::right, std::nullopt},
        {"tab goes to the next divider", Code::tab, {}, false, Direction::right, Divider::cycle(false)},
        {"shift tab goes back", Code::tab, shift, true, std::nullopt, Divider::cycle(true)},
        {"escape cancels", Code::escape, {}, true, Direction::down, Divider::cancel()},
        {"right arrow along a side-by-side split", Code::rightArrow, {}, false, Direction::right, Divider::adjust(true, false)},
        {"left arrow with shift is coarse", Code::leftArrow, shift, true, Direction::right, Divider::adjust(false, true)},
        {"up arrow across a side-by-side split", Code::upArrow, {}, false, Direction::right, Divider::consume()},
        {"down arrow along a stacked split", Code::downArrow, {}, true, Direction::down, Divider::adjust(true, false)},
        {"up arrow with shift along a stacked split", Code::upArrow, shift, false, Direction::down, Divider::adjust(false, true)},
        {"right arrow across a stacked split", Code::rightArrow, {}, false, Direction::down, Divider::consume()},
        {"arrow without a split", Code::leftArrow, {}, false, std::nullopt, Divider::consume()},
        {"down arrow without a split", Code::downArrow, shift, false, std::nullopt, Divider::consume()},
        {"any other key is swallowed", letterA, shift, false, Direction::right, Divider::consume()},
        {"space is swallowed", Code::space, {}, false, Direction::right, Divider::consume()},
        {"command leaves the key to the menus", letterA, Modifiers::command, false, Direction::right, std::nullopt},
        {"option arrow goes on", Code::leftArrow, Modifiers::option | shift, false, Direction::right, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocalControlPress::divider(c.code, c.held, c.repeat, c.direction), c.answer);
    }
}

TEST(LocalControlPressTests, ButtonsAndFocusCycling) {
    // Three answers are possible: true confirms, false takes the repeat without confirming again,
    // and empty leaves the key alone. A held modifier gives empty rather than false, so a modified
    // press is not swallowed.
    for (const std::uint16_t code : {Code::space, Code::returnKey, Code::keypadEnter}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(LocalControlPress::confirmsButton(code, {}, false), true);
        EXPECT_EQ(LocalControlPress::confirmsButton(code, {}, true), false);
        for (const Modifiers held : everyHeldSet())
            EXPECT_EQ(LocalControlPress::confirmsButton(code, held, false), std::nullopt);
    }
    EXPECT_EQ(LocalControlPress::confirmsButton(Code::tab, {}, false), std::nullopt);
    EXPECT_EQ(LocalControlPress::confirmsButton(Code::escape, {}, false), std::nullopt);

    // The contained value tells the direction: false is forward, true is backward with shift. An
    // empty optional does not compare equal to false, so these checks also tell forward cycling
    // from a key that is not handled.
    EXPECT_EQ(LocalControlPress::cyclesFocus(Code::tab, {}), false);
    EXPECT_EQ(LocalControlPress::cyclesFocus(Code::tab, shift), true);
    EXPECT_EQ(LocalControlPress::cyclesFocus(Code::tab, Modifiers::control), std::nullopt);
    EXPECT_EQ(LocalControlPress::cyclesFocus(Code::tab, Modifiers::option | shift), std::nullopt);
    EXPECT_EQ(LocalControlPress::cyclesFocus(Code::tab, Modifiers::command), std::nullopt);
    EXPECT_EQ(LocalControlPress::cyclesFocus(Code::space, {}), std::nullopt);
}

TEST(LocalControlPressTests, AccessibilityFocusNeedsAVisibleControlInTheKeyWindow) {
    // NaN compares false with every number, so a test for a size of zero or less would let it
    // through. The row using it requires that an undefined width counts as not visible.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        bool inKeyWindow;
        bool hidden;
        Size visible;
        bool can;
    };
    // Only the first row meets all conditions; each later row breaks exactly one of them. Both
    // dimensions must be greater than zero, so {10, 0} and {-5, 20} fail although the other side
    // is fine.
    const Case cases[] = {
        {true, false, {10, 20}, true},
        {true, false, {10, 0}, false},
        {true, false, {0, 20}, false},
        {true, false, {-5, 20}, false},
        {true, false, {nan, 20}, false},
        {false, false, {10, 20}, false},
        {true, true, {10, 20}, false},
    };
    for (const Case& c : cases) {
        // The rows have no names, so the trace spells out the inputs to identify a failing one.
        SCOPED_TRACE(::testing::Message() << c.inKeyWindow << c.hidden << " " << c.visible.width << "x" << c.visible.height);
        EXPECT_EQ(LocalControlPress::canFocusFromAccessibility(c.inKeyWindow, c.hidden, c.visible), c.can);
    }
}
