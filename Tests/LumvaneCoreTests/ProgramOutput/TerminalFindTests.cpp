/*
 * Exercises TerminalFind, which holds the state behind a find bar: a query, a status, two
 * generation counters and the last known screen. An edit or an invalidation moves the result
 * generation on, a ticket captures the state at one moment, and complete accepts a result only
 * while that ticket is still current. The static helpers need no open bar; they decide whether the
 * bar may open, where commands and key presses go, how large the parts are and which rows to
 * repaint. The tests mostly run tables of cases, with a scoped trace naming the case that failed.
 */
#include "LumvaneCore/ProgramOutput/TerminalFind.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace lumvane {
namespace {

using Press = TerminalFind::Press;
using Status = TerminalFind::Status;

// Each call draws a new random Uuid, so two results of opened() never stand for the same opening.
// A test that needs the same identity twice must pass find.identity() on, as the stale ticket test
// does.
TerminalFind opened() { return TerminalFind({Uuid::random(), WindowRound::Window::session(7), 3}); }

std::uint16_t keyCode(PhysicalKey key) { return code(key); }

TEST(TerminalFindTests, LineBreaksBecomeSingleSpaces) {
    struct Case { std::string text, line; };
    // A carriage return directly followed by a line feed counts as one break, in that order only.
    // So "\r\n" gives one space, while "\n\r" is two breaks and gives two. Spaces at the ends are
    // kept, because this is a search text and not a title to be tidied.
    const Case cases[] = {{"a\r\nb\rc\nd", "a b c d"},
                          {"\r\n", " "},
                          {"\n\r", "  "},
                          {"  both ends kept  ", "  both ends kept  "},
                          {"é\r\n€", "é €"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TerminalFind::singleLine(c.text), c.line);
    }
}

TEST(TerminalFindTests, EditsSetTheQueryStatusAndBothGenerations) {
    TerminalFind find = opened();
    EXPECT_EQ(find.status(), Status::empty);
    EXPECT_FALSE(find.ticket());

    // The query is stored in its single-line form, so a lone line break becomes one space. That is
    // not an empty query, which is why the status is edited and a ticket exists.
    find.edit("\r\n");
    EXPECT_EQ(find.query(), " ");
    EXPECT_EQ(find.status(), Status::edited);
    EXPECT_EQ(find.feedback(), "Press Return to find.");
    EXPECT_EQ(find.queryGeneration(), 1u);
    EXPECT_EQ(find.resultGeneration(), 1u);
    // Stops the test here if there is no ticket, since the next line dereferences it.
    ASSERT_TRUE(find.ticket());
    EXPECT_EQ(find.ticket()->identity, find.identity());

    // Clearing the text is an edit too: the query generation goes from 1 to 2, but with nothing to
    // search for there is no ticket.
    find.edit("");
    EXPECT_EQ(find.status(), Status::empty);
    EXPECT_EQ(find.queryGeneration(), 2u);
    EXPECT_FALSE(find.ticket());
}

TEST(TerminalFindTests, OnlyTheCurrentTicketCompletesAndOnlyOnce) {
    TerminalFind find = opened();
    find.edit("needle");
    // Copied before the first completion so that the very same ticket can be offered twice. The
    // second offer carries the opposite result and alternate true; the status staying found and
    // alternate() staying false show that a refused completion changes nothing.
    const auto ticket = *find.ticket();
    EXPECT_TRUE(find.complete(ticket, true, false));
    EXPECT_EQ(find.status(), Status::found);
    EXPECT_FALSE(find.complete(ticket, false, true));
    EXPECT_EQ(find.status(), Status::found);
    EXPECT_FALSE(find.alternate());

    // A completed search still hands out a ticket, because the query is not empty. The edit that
    // follows makes this one stale before its result arrives.
    const auto beforeEdit = *find.ticket();
    find.edit("needles");
    EXPECT_FALSE(find.complete(beforeEdit, true, false));
    EXPECT_EQ(find.status(), Status::edited);

    const auto beforeOutput = *find.ticket();
    // Invalidating leaves the query alone but still outdates tickets taken earlier, so a search
    // that ran against the old output cannot report a match.
    find.invalidate(Status::output, false);
    EXPECT_FALSE(find.complete(beforeOutput, true, false));
    EXPECT_EQ(find.status(), Status::output);

    // A ticket of another opening of the bar on the same pane is stale too.
    TerminalFind reopened(find.identity());
    // Having the same identity and the same query text is not enough for a ticket to be accepted.
    // The ticket that find issues itself then completes, which shows that the refusal left it
    // usable.
    reopened.edit("needles");
    EXPECT_FALSE(find.complete(*reopened.ticket(), true, false));
    EXPECT_TRUE(find.complete(*find.ticket(), false, true));
    EXPECT_EQ(find.status(), Status::missed);
    EXPECT_TRUE(find.alternate());
}

TEST(TerminalFindTests, InvalidatingWithoutAQueryStaysEmptyButRecordsTheScreen) {
    TerminalFind find = opened();
    // With no query there is no result to outdate, so the requested status is not taken over. The
    // alternate flag and the result generation still change, while the query generation stays 0
    // because nobody edited the text.
    find.invalidate(Status::screen, true);
    EXPECT_EQ(find.status(), Status::empty);
    EXPECT_TRUE(find.alternate());
    EXPECT_EQ(find.resultGeneration(), 1u);
    EXPECT_EQ(find.queryGeneration(), 0u);
}

TEST(TerminalFindTests, FeedbackTellsEachStatus) {
    struct Case { Status status; bool alternate; bool found; std::string text; };
    // For found and missed the wording depends on the alternate flag: a match on the alternate
    // screen mentions wrapping, and one in the retained output needs no text at all. The three
    // invalidation statuses are each tried with one value of the flag.
    const Case cases[] = {
        {Status::found, true, true, "Current screen · Wraps"},
        {Status::found, false, true, ""},
        {Status::missed, true, false, "No match on current screen."},
        {Status::missed, false, false, "No match in retained output."},
        {Status::output, false, false, "Output changed. Press Return to find."},
        {Status::layout, true, false, "Layout changed. Press Return to find."},
        {Status::screen, false, false, "Screen changed. Press Return to find."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.status)));
        TerminalFind find = opened();
        find.edit("x");
        // found and missed are outcomes of a search and are reached through complete with a
        // current ticket. The others come from invalidate, which needs the edit above, as without
        // a query the status would stay empty.
        if (c.status == Status::found || c.status == Status::missed)
            ASSERT_TRUE(find.complete(*find.ticket(), c.found, c.alternate));
        else
            find.invalidate(c.status, c.alternate);
        EXPECT_EQ(find.status(), c.status);
        EXPECT_EQ(find.feedback(), c.text);
    }
    EXPECT_EQ(opened().feedback(), "");
}

TEST(TerminalFindTests, StatusesAndDirectionsRoundTripTheirRawTexts) {
    // Going through allStatuses brings a newly listed status into the round trip without a change
    // here. Parsing is case-sensitive, so "Found" is refused below, as is an empty direction.
    for (const Status status : TerminalFind::allStatuses)
        EXPECT_EQ(TerminalFind::status(rawValue(status)), status);
    EXPECT_EQ(rawValue(Status::screen), "screen");
    EXPECT_FALSE(TerminalFind::status("Found"));
    EXPECT_EQ(TerminalFind::direction("previous"), TerminalFind::Direction::previous);
    EXPECT_EQ(rawValue(TerminalFind::Direction::next), "next");
    EXPECT_FALSE(TerminalFind::direction(""));
}

TEST(TerminalFindTests, RefusesToOpenWithTheFirstReasonThatApplies) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case { bool visible, stopped; double width; std::optional<std::string_view> reason; };
    // The order of the checks shows where several reasons apply. A hidden, stopped pane reports
    // stopped, and a hidden one that is only 100 wide reports detached, so width comes last. 360
    // is the smallest width that passes. NaN and infinity count as too narrow, which a bare width
    // < 360 would miss, as it is false for both.
    const Case cases[] = {{true, false, 359.5, TerminalFind::narrowReason},
                          {true, false, 360, std::nullopt},
                          {false, true, 800, TerminalFind::stoppedReason},
                          {false, false, 100, TerminalFind::detachedReason},
                          {true, false, nan, TerminalFind::narrowReason},
                          {true, false, infinity, TerminalFind::narrowReason}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.visible << c.stopped << " " << c.width);
        EXPECT_EQ(TerminalFind::refusal(c.visible, c.stopped, c.width), c.reason);
    }
}

TEST(TerminalFindTests, CommandsWhileTheFieldOwnsTheKeyboard) {
    struct Case { Action action; TerminalFind::LocalRoute route; };
    using Route = TerminalFind::LocalRoute;
    // Four outcomes are possible while the field has the keyboard: editing commands stay with the
    // field, some go on to the app or the surface, and session commands are refused.
    const Case cases[] = {{Action::paste, Route::nativeEditing},     {Action::nextWindow, Route::app},
                          {Action::findPreviousInTerminal, Route::app}, {Action::quit, Route::app},
                          {Action::settings, Route::surface},       {Action::workspaceSettings, Route::surface},
                          {Action::closeSession, Route::refused},   {Action::newSession, Route::refused},
                          {Action::copySessionID, Route::refused}};
    for (const auto& c : cases) {
        SCOPED_TRACE(title(c.action));
        EXPECT_EQ(TerminalFind::localRoute(c.action), c.route);
        // The refusal must agree with the route: a reason for refused and none for the rest. With
        // false as the second argument no action in the table gets a reason, whatever its route.
        const auto refusal = TerminalFind::localRefusal(c.action, true);
        EXPECT_EQ(refusal, c.route == Route::refused ? std::optional(TerminalFind::localReason) : std::nullopt);
        EXPECT_FALSE(TerminalFind::localRefusal(c.action, false));
    }
}

TEST(TerminalFindTests, ClassifiesKeysPressedWhileTheBarHasTheKeyboard) {
    const Modifiers none;
    const Modifiers shift = Modifiers::shift;
    const Modifiers command = Modifiers::command;
    const Modifiers option = Modifiers::option;
    const std::uint16_t ret = 36, enter = 76, tab = 48, space = 49, escape = 53, leftArrow = 123;
    // The flag button tells whether a button of the bar has the focus instead of the text field,
    // and composing whether text input is still being composed. The same key can mean different
    // things under each.
    struct Case {
        const char* name;
        std::uint16_t code;
        Modifiers held;
        bool repeating, button, composing;
        Press press;
    };
    // Several rows differ in one input to pin down precedence. Composing wins over the other
    // meanings of Return, even on a button with Shift held. A repeating key is mostly swallowed,
    // but bigger text may repeat. Shift-Return searches backward in the field, is native on a
    // button, and is consumed there when held.
    const Case cases[] = {
        {"return searches forward", ret, none, false, false, false, Press::next()},
        {"keypad enter too", enter, none, false, false, false, Press::next()},
        {"shift-return backward", ret, shift, false, false, false, Press::previous()},
        {"option-return to the field", ret, option, false, false, false, Press::native()},
        {"held return swallowed", ret, none, true, false, false, Press::consume()},
        {"return while composing", ret, none, false, false, true, Press::composition()},
        {"tab in the field", tab, none, false, false, false, Press::native()},
        {"a letter in the field", keyCode(PhysicalKey::x), none, false, false, false, Press::native()},
        {"escape closes", escape, none, false, true, false, Press::close()},
        {"shift-escape closes", escape, shift, false, false, false, Press::close()},
        {"held escape", escape, none, true, false, false, Press::consume()},
        {"find focuses the query", keyCode(PhysicalKey::f), command, false, true, false, Press::focusQuery()},
        {"held find", keyCode(PhysicalKey::f), command, true, false, false, Press::consume()},
        {"find next", keyCode(PhysicalKey::g), command, false, false, false, Press::next()},
        {"find previous", keyCode(PhysicalKey::g), Modifiers::shift | command, false, false, false,
         Press::previous()},
        {"palette", keyCode(PhysicalKey::p), command, false, false, false, Press::perform(Action::commandPalette)},
        {"held palette", keyCode(PhysicalKey::p), command, true, false, false, Press::consume()},
        {"held bigger text", keyCode(PhysicalKey::equal), command, true, false, false,
         Press::perform(Action::biggerText)},
        {"bigger text by its alias", keyCode(PhysicalKey::equal), Modifiers::shift | command, false, false, false,
         Press::perform(Action::biggerText)},
        {"copy edits", keyCode(PhysicalKey::c), command, false, true, false, Press::native()},
        {"close session swallowed", keyCode(PhysicalKey::w), command, false, false, false, Press::consume()},
        {"space presses a button", space, none, false, true, false, Press::confirm()},
        {"return presses a button", ret, none, false, true, false, Press::confirm()},
        {"held space on a button", space, none, true, true, false, Press::consume()},
        {"tab cycles forward", tab, none, false, true, false, Press::cycle(false)},
        {"shift-tab cycles backward", tab, shift, false, true, false, Press::cycle(true)},
        {"option-tab to the button", tab, option, false, true, false, Press::native()},
        {"shift-return on a button", ret, shift, false, true, false, Press::native()},
        {"held shift-return on a button", ret, shift, true, true, false, Press::consume()},
        {"shift-return on a button while composing", ret, shift, false, true, true, Press::composition()},
        {"an arrow on a button", leftArrow, none, false, true, false, Press::native()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The standard keymap is passed in, so the shortcut rows depend on its bindings and must
        // change along with them.
        EXPECT_EQ(Press(c.code, c.held, c.repeating, c.button, c.composing, Keymap::standard()), c.press);
    }
}

TEST(TerminalFindTests, TheBarKeepsItsWidthAndRowsAtEveryScale) {
    struct Case { int percent; double card, leading; bool keepsTitle; double width; };
    // The full width is 320 times the scale, for example 352 at 110 percent. Above 100 percent a
    // small card narrows it: 300 - 40 - 16 = 244, and never below 1. At 100 percent a card of 200
    // still gives 320. Keeping the title takes more room, as 417 instead of 480 shows, but stops
    // at 320 if the card has that much: 600 - 100 - 16 leaves 484 and the result is 320.
    const Case cases[] = {
        {100, 200, 50, false, 320}, {90, 1000, 0, true, 288},   {110, 1000, 0, false, 352},
        {110, 300, 40, false, 244}, {110, 10, 40, false, 1},    {150, 2000, 100, false, 480},
        {150, 400, 100, false, 284}, {125, 1000, 100, true, 400}, {125, 600, 100, true, 320},
        {125, 400, 100, true, 284}, {150, 700, 60, true, 417},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.percent << "% card " << c.card << " title " << c.keepsTitle);
        EXPECT_EQ(TerminalFind::barWidth(InterfaceScale::stored(c.percent), c.card, c.leading, c.keepsTitle),
                  c.width);
    }
    // The limit is inclusive: 520 keeps the title and anything just below it does not.
    EXPECT_FALSE(TerminalFind::keepsTitle(519.5));
    EXPECT_TRUE(TerminalFind::keepsTitle(520));

    struct Font { int percent; double size; };
    // The size follows 13 times the scale, rounded: 13 × 1.25 = 16.25 gives 16. At 150 percent
    // that would be 19.5, yet the expected size is 18, so growth is capped.
    for (const Font f : {Font{90, 12}, Font{100, 13}, Font{110, 14}, Font{125, 16}, Font{150, 18}})
        EXPECT_EQ(TerminalFind::fieldFontSize(InterfaceScale::stored(f.percent)), f.size) << f.percent;

    struct Rows { int percent; double statusLine; TerminalFind::BarRows rows; };
    // The last two values add up to 49 in every case, so a taller status line takes its height
    // from the row: 49 - 20 = 29. The second value grows with the scale, 24 × 1.25 = 30, until it
    // meets the third: 24 × 1.5 = 36 is held to 35, or to 29 under the taller status line.
    const Rows rows[] = {{100, 14, {10, 24, 35, 14}}, {90, 14, {12, 22, 35, 14}}, {110, 14, {8, 26, 35, 14}},
                         {125, 14, {4, 30, 35, 14}},
                         {150, 14, {0, 35, 35, 14}},  {150, 20, {0, 29, 29, 20}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.percent << "% status " << r.statusLine);
        EXPECT_EQ(TerminalFind::barRows(InterfaceScale::stored(r.percent), r.statusLine), r.rows);
    }
}

TEST(TerminalFindTests, RepaintsOnlyTheRowsOnScreen) {
    using Lines = TerminalFind::Lines;
    struct Case { Lines selected; int top, rows; std::optional<Lines> repainted; };
    const Case cases[] = {{{100, 104}, 98, 24, Lines{2, 6}},  {{90, 130}, 98, 24, Lines{0, 23}},
                          {{10, 20}, 98, 24, std::nullopt},  {{130, 140}, 98, 24, std::nullopt},
                          {{98, 98}, 98, 24, Lines{0, 0}},   {{121, 125}, 98, 24, Lines{23, 23}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.selected.lower << "..." << c.selected.upper);
        EXPECT_EQ(TerminalFind::repaintRows(c.selected, c.top, c.rows), c.repainted);
    }
}

} // namespace
} // namespace lumvane
