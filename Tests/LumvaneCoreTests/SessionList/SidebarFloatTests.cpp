/*
 * Drives the state machine that floats the sidebar list in when the pointer dwells in a narrow
 * strip at x = 0 to 3, and sends it away again. Each report changes the stage, the holders or the
 * flags, and may return a Move saying which timer or slide to start or stop; the end of a timer or
 * slide is then reported back in turn. The table test gives single events to machines built in a
 * chosen state, so no row depends on another. The tests after it chain reports, where an earlier
 * one decides the answer to a later one, and the last checks durations and arithmetic.
 */
#include "LumvaneCore/SessionList/SidebarFloat.h"

#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

using namespace lumvane;
using Stage = SidebarFloat::Stage;
using Owner = SidebarFloat::Owner;
using Move = SidebarFloat::Move;

namespace {

// A full round by pointer runs away, waiting, here, going, leaving and back to away. Waiting lasts
// for the dwell and going for the grace; the list counts as showing from here until it has left
// completely.
const Stage away = Stage::away();
const Stage waiting = Stage::waiting();
const Stage here = Stage::here();
const Stage going = Stage::going();
// A reversible departure follows the grace and is undone when the pointer returns. A final one
// follows a press in the content or the keyboard's release, and ignores the pointer; revealing for
// the keyboard still brings the list back.
const Stage leavingBack = Stage::leaving(true); // reversible
const Stage leavingFinally = Stage::leaving(false);

// While a set of holders is not empty, the pointer neither brings the list in nor sends it away.
const std::set<Owner> noOwner;
const std::set<Owner> menuOwner{Owner::menu};
const std::set<Owner> keyboard{Owner::keyboard};
const std::set<Owner> keyboardAndMenu{Owner::keyboard, Owner::menu};
const std::set<Owner> hand{Owner::hand};

// The floating list's right edge: the pointer is beyond from x = 330.
constexpr double edge = 250;

// The defaults match a fresh machine, so a row spells out just what differs. Unarmed means the
// strip does not answer until the pointer has been seen outside it; not awake means neither the
// strip nor the keyboard brings the list in.
SidebarFloat state(Stage stage, bool armed = true, std::set<Owner> held = {}, bool awake = true) {
    return SidebarFloat(stage, armed, std::move(held), awake);
}

// One reported event; events that answer nothing count as `nothing`.
struct Event {
    std::string name;
    // Takes the machine by reference: the report changes it, and the test inspects it afterwards.
    std::function<Move(SidebarFloat&)> report;
};

Event at(double x) {
    return {"pointer at " + std::to_string(x), [x](SidebarFloat& f) { return f.pointerIsAt(x, edge, true); }};
}
// The same position with the inside flag off: x = 100 would keep the list if it were in the
// window, but here it starts the leaving.
Event outsideAt(double x) {
    return {"pointer outside at " + std::to_string(x), [x](SidebarFloat& f) { return f.pointerIsAt(x, edge, false); }};
}
// Unlike pointerIsAt, pointerMoved also learns whether the left button is down, which is how a
// hand's hold is dropped when no release was reported.
Event moved(double x, bool leftDown) {
    return {"moved to " + std::to_string(x), [=](SidebarFloat& f) { return f.pointerMoved(x, edge, true, leftDown); }};
}
Event told(std::string name, Move (SidebarFloat::*report)()) {
    return {std::move(name), [report](SidebarFloat& f) { return (f.*report)(); }};
}
// Adapts reports that return void. The move column of such rows is fixed to nothing, so they test
// the end state alone.
Event quietly(std::string name, std::function<void(SidebarFloat&)> report) {
    return {std::move(name), [report](SidebarFloat& f) {
                report(f);
                return Move::nothing;
            }};
}

const Event left = told("left the window", &SidebarFloat::pointerLeftTheWindow);
const Event dwellEnded = told("dwell ended", &SidebarFloat::dwellEnded);
const Event graceEnded = told("grace ended", &SidebarFloat::graceEnded);
const Event pressed = told("pressed the content", &SidebarFloat::pressedTheContent);
const Event reveal = told("reveal for keyboard", &SidebarFloat::revealForKeyboard);
const Event release = told("release keyboard", &SidebarFloat::releaseKeyboard);
const Event quiet = told("went quiet", &SidebarFloat::wentQuiet);
const Event menuBegan = {"menu began", [](SidebarFloat& f) { return f.nativeInteractionBegan(Owner::menu); }};
const Event menuEnded = quietly("menu ended", [](SidebarFloat& f) { f.nativeInteractionEnded(Owner::menu); });
const Event couldNotArrive = quietly("could not arrive", [](SidebarFloat& f) { f.couldNotArrive(); });
const Event leftCompletely = quietly("left completely", [](SidebarFloat& f) { f.leftCompletely(); });
const Event cameBack = quietly("came back", [](SidebarFloat& f) { f.cameBack(); });
const Event pinned = quietly("pinned", [](SidebarFloat& f) { f.pinned(); });
// The flag tells whether the pointer rests in the strip as the column hides; if so the machine
// wakes unarmed, otherwise armed.
Event hidden(bool inTheStrip) {
    return quietly(inTheStrip ? "hidden, pointer in the strip" : "hidden", [=](SidebarFloat& f) { f.hidden(inTheStrip); });
}

// Whatever matches none of the checks is called going, so a new stage needs its own line here or
// it would be misnamed in traces.
std::string named(const Stage& stage) {
    if (const auto* leaving = stage.asLeaving()) return leaving->reversible ? "leaving back" : "leaving finally";
    if (stage == away) return "away";
    if (stage == waiting) return "waiting";
    if (stage == here) return "here";
    return "going";
}

} // namespace

// Most rows come in pairs around a boundary or a guard. The strip includes 0 and 3 but not -1 or
// 3.5, and the list is left from 330, not at 329.9. A timer that ends in a stage that no longer
// waits for it changes nothing. This matters when the keyboard reveals the list during the dwell:
// the answer is arrive, not stopDwelling, so dwellEnded may still come and has to be ignored.
TEST(SidebarFloatTests, EachEventMovesTheStageAsTheTablesSay) {
    struct Case {
        SidebarFloat start;
        Event event;
        SidebarFloat end;
        Move move;
    };
    // Holders are dropped selectively. Releasing the keyboard, going quiet, a failed arrival and
    // pinning remove the keyboard but keep a menu, whose own end is still to be reported. A menu
    // that begins during the grace or a reversible departure brings the list back, but not during
    // a final one. A failed arrival and pinning go straight to away without a slide, and both
    // disarm the strip, so a pointer still resting there does not start the dwell again.
    const Case cases[] = {
        // The pointer inside the window.
        {state(away), at(3), state(waiting), Move::startDwelling},
        {state(away), at(0), state(waiting), Move::startDwelling},
        {state(away, false), at(3), state(away, false), Move::nothing},
        {state(away, false), at(3.5), state(away), Move::nothing},
        {state(away, false), at(-1), state(away), Move::nothing},
        {state(away, true, menuOwner), at(1), state(away, true, menuOwner), Move::nothing},
        {state(away, true, {}, false), at(1), state(away, true, {}, false), Move::nothing},
        {state(waiting), at(2), state(waiting), Move::nothing},
        {state(waiting), at(3.5), state(away), Move::stopDwelling},
        {state(here), at(330), state(going), Move::startLeaving},
        {state(here), at(329.9), state(here), Move::nothing},
        {state(here, false), at(1), state(here, false), Move::nothing},
        {state(here, true, menuOwner), at(900), state(here, true, menuOwner), Move::nothing},
        {state(going), at(329.9), state(here), Move::stopLeaving},
        {state(going), at(500), state(going), Move::nothing},
        {state(going, true, menuOwner), at(100), state(going, true, menuOwner), Move::nothing},
        {state(leavingBack), at(100), state(here), Move::arrive},
        {state(leavingBack), at(330), state(leavingBack), Move::nothing},
        {state(leavingBack, true, menuOwner), at(100), state(leavingBack, true, menuOwner), Move::nothing},
        {state(leavingFinally), at(100), state(leavingFinally), Move::nothing},
        // The pointer outside the window, or gone from it.
        {state(away, false), left, state(away), Move::nothing},
        {state(away, false), outsideAt(1), state(away), Move::nothing},
        {state(waiting, false), left, state(away), Move::stopDwelling},
        {state(here), left, state(going), Move::startLeaving},
        {state(here), outsideAt(100), state(going), Move::startLeaving},
        {state(here, true, menuOwner), left, state(here, true, menuOwner), Move::nothing},
        {state(going), left, state(going), Move::nothing},
        {state(leavingBack), left, state(leavingBack), Move::nothing},
        // A move drops the hand's hold once the left button is seen up.
        {state(here, true, hand), moved(400, true), state(here, true, hand), Move::nothing},
        {state(here, true, hand), moved(400, false), state(going), Move::startLeaving},
        // The timers.
        {state(waiting), dwellEnded, state(here), Move::arrive},
        {state(away), dwellEnded, state(away), Move::nothing},
        {state(here), dwellEnded, state(here), Move::nothing},
        {state(going), graceEnded, state(leavingBack), Move::leave},
        {state(going, true, menuOwner), graceEnded, state(going, true, menuOwner), Move::nothing},
        {state(here), graceEnded, state(here), Move::nothing},
        // Presses in the content.
        {state(away), pressed, state(away), Move::nothing},
        {state(waiting), pressed, state(away), Move::stopDwelling},
        {state(here), pressed, state(leavingFinally), Move::leave},
        {state(going), pressed, state(leavingFinally), Move::leave},
        {state(leavingBack), pressed, state(leavingFinally), Move::nothing},
        {state(leavingFinally), pressed, state(leavingFinally), Move::nothing},
        // A menu or another native interaction takes hold.
        {state(away), menuBegan, state(away, true, menuOwner), Move::nothing},
        {state(waiting), menuBegan, state(away, true, menuOwner), Move::stopDwelling},
        {state(here), menuBegan, state(here, true, menuOwner), Move::nothing},
        {state(going), menuBegan, state(here, true, menuOwner), Move::stopLeaving},
        {state(leavingBack), menuBegan, state(here, true, menuOwner), Move::arrive},
        {state(leavingFinally), menuBegan, state(leavingFinally, true, menuOwner), Move::nothing},
        {state(here, true, keyboardAndMenu), menuEnded, state(here, true, keyboard), Move::nothing},
        // The keyboard.
        {state(away), reveal, state(here, true, keyboard), Move::arrive},
        {state(waiting), reveal, state(here, true, keyboard), Move::arrive},
        {state(here, true, menuOwner), reveal, state(here, true, keyboardAndMenu), Move::nothing},
        {state(going), reveal, state(here, true, keyboard), Move::stopLeaving},
        {state(leavingBack), reveal, state(here, true, keyboard), Move::arrive},
        {state(leavingFinally), reveal, state(here, true, keyboard), Move::arrive},
        {state(away, true, {}, false), reveal, state(away, true, {}, false), Move::nothing},
        {state(here, true, keyboardAndMenu), release, state(leavingFinally, true, menuOwner), Move::leave},
        {state(going, true, keyboard), release, state(leavingFinally), Move::leave},
        {state(here, true, menuOwner), release, state(here, true, menuOwner), Move::nothing},
        // The slides end.
        {state(here, true, keyboardAndMenu), couldNotArrive, state(away, false, menuOwner), Move::nothing},
        {state(going, true, keyboard), couldNotArrive, state(going, true, keyboard), Move::nothing},
        {state(leavingBack), leftCompletely, state(away), Move::nothing},
        {state(leavingFinally, false), leftCompletely, state(away, false), Move::nothing},
        {state(here), leftCompletely, state(here), Move::nothing},
        // The window and the column.
        {state(here, true, keyboardAndMenu), quiet, state(leavingFinally, true, menuOwner, false), Move::leave},
        {state(waiting), quiet, state(away, true, {}, false), Move::stopDwelling},
        {state(away), quiet, state(away, true, {}, false), Move::nothing},
        {state(here, true, {}, false), cameBack, state(here, false), Move::nothing},
        {state(here, true, keyboardAndMenu), pinned, state(away, false, menuOwner, false), Move::nothing},
        {state(leavingFinally, false, {}, false), hidden(false), state(away), Move::nothing},
        {state(away, true, {}, false), hidden(true), state(away, false), Move::nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(named(c.start.stage()) + ", " + c.event.name);
        // A copy, since the rows are const and the report changes the machine.
        auto machine = c.start;
        EXPECT_EQ(c.event.report(machine), c.move);
        // Compared by name so that a failure reads as words; the checks down to awake show which
        // part differs.
        EXPECT_EQ(named(machine.stage()), named(c.end.stage()));
        EXPECT_EQ(machine.armed(), c.end.armed());
        EXPECT_EQ(machine.held(), c.end.held());
        EXPECT_EQ(machine.awake(), c.end.awake());
        // Covers the machine as a whole, including whatever the separate checks do not look at.
        EXPECT_EQ(machine, c.end);
    }
}

TEST(SidebarFloatTests, ATypicalRoundComesInAndGoesAway) {
    SidebarFloat machine;
    EXPECT_EQ(machine, state(away));
    EXPECT_FALSE(machine.isShowing());
    EXPECT_EQ(machine.pointerMoved(2, edge, true, false), Move::startDwelling);
    // Dwelling alone shows nothing; a pointer passing through the strip must not flash the list.
    EXPECT_FALSE(machine.isShowing());
    EXPECT_EQ(machine.dwellEnded(), Move::arrive);
    EXPECT_TRUE(machine.isShowing());
    EXPECT_EQ(machine.pointerMoved(200, edge, true, false), Move::nothing);
    // Exactly 250 + 80 = 330, the first position that counts as beyond.
    EXPECT_EQ(machine.pointerMoved(edge + SidebarFloat::allowance, edge, true, false), Move::startLeaving);
    EXPECT_TRUE(machine.isShowing());
    EXPECT_EQ(machine.graceEnded(), Move::leave);
    // The list is still sliding out. It counts as showing until leftCompletely, so the caller has
    // to report the end of the slide.
    EXPECT_TRUE(machine.isShowing());
    // Back within the allowance during the slide-out: the list comes in again and stays.
    EXPECT_EQ(machine.pointerMoved(300, edge, true, false), Move::arrive);
    EXPECT_EQ(machine.pointerMoved(400, edge, true, false), Move::startLeaving);
    EXPECT_EQ(machine.graceEnded(), Move::leave);
    machine.leftCompletely();
    EXPECT_FALSE(machine.isShowing());
    EXPECT_EQ(machine, state(away));
}

TEST(SidebarFloatTests, APointerRestingInTheStripMustLeaveItBeforeItBringsTheListBack) {
    SidebarFloat machine;
    EXPECT_EQ(machine.revealForKeyboard(), Move::arrive);
    // Undoes the reveal: the stage is away, the keyboard's hold is gone and the strip is unarmed.
    machine.couldNotArrive();
    EXPECT_EQ(machine.pointerIsAt(1, edge, true), Move::nothing);
    EXPECT_EQ(machine.pointerIsAt(2, edge, true), Move::nothing);
    // Returns nothing, yet 5 lies outside the strip and arms it again; without this report the
    // next line would not start the dwell.
    EXPECT_EQ(machine.pointerIsAt(5, edge, true), Move::nothing);
    EXPECT_EQ(machine.pointerIsAt(1, edge, true), Move::startDwelling);

    SidebarFloat closing;
    closing.pinned();
    EXPECT_EQ(closing.pointerIsAt(1, edge, true), Move::nothing); // asleep while the column shows
    // Wakes the machine but leaves it unarmed, because the pointer is in the strip.
    closing.hidden(true);
    EXPECT_EQ(closing.pointerIsAt(1, edge, true), Move::nothing);
    // Leaving the window arms the strip just as moving out of it does.
    EXPECT_EQ(closing.pointerLeftTheWindow(), Move::nothing);
    EXPECT_EQ(closing.pointerIsAt(1, edge, true), Move::startDwelling);
}

TEST(SidebarFloatTests, AMenuKeepsTheListUntilThePointerIsReportedAgain) {
    auto machine = state(here);
    EXPECT_EQ(machine.nativeInteractionBegan(Owner::menu), Move::nothing);
    EXPECT_EQ(machine.pointerIsAt(900, edge, true), Move::nothing);
    machine.nativeInteractionEnded(Owner::menu);
    // The end of the menu returns no Move, so the list stays at x = 900 until the position is
    // reported once more.
    EXPECT_EQ(machine.pointerIsAt(900, edge, true), Move::startLeaving);

    // The keyboard's release sends the list away even while a menu holds it, and only once.
    auto held = state(here);
    (void)held.nativeInteractionBegan(Owner::menu);
    // The list is already here, so nothing has to move, but the keyboard is added as a holder and
    // can be released below.
    EXPECT_EQ(held.revealForKeyboard(), Move::nothing);
    EXPECT_EQ(held.releaseKeyboard(), Move::leave);
    EXPECT_EQ(held.releaseKeyboard(), Move::nothing);

    // The keyboard cannot bring the list while the window is not key, and can once it is again.
    SidebarFloat sleeping;
    EXPECT_EQ(sleeping.wentQuiet(), Move::nothing);
    EXPECT_EQ(sleeping.revealForKeyboard(), Move::nothing);
    // A refused reveal must not leave the keyboard among the holders, or it would block the
    // pointer later.
    EXPECT_TRUE(sleeping.held().empty());
    sleeping.cameBack();
    EXPECT_EQ(sleeping.revealForKeyboard(), Move::arrive);
}

TEST(SidebarFloatTests, SlidesAndTheControlsTheyCarry) {
    // The second argument turns the slide off: the duration is then 0 instead of the one passed
    // in.
    EXPECT_EQ(SidebarFloat::travel(SidebarFloat::arriving, false), 0.2);
    EXPECT_EQ(SidebarFloat::travel(SidebarFloat::leaving, true), 0);
    // The difference of the two offsets, never above 0: -120 + 40 = -80, while 10 + 40 = 50 gives
    // 0.
    EXPECT_EQ(SidebarFloat::controlsCarried(-120, -40), -80);
    EXPECT_EQ(SidebarFloat::controlsCarried(10, -40), 0);
    EXPECT_EQ(SidebarFloat::strip, 3.0);
    EXPECT_EQ(SidebarFloat::dwell, 0.15);
    EXPECT_EQ(SidebarFloat::grace, 0.09);
    EXPECT_EQ(SidebarFloat::leaving, 0.11);
}
