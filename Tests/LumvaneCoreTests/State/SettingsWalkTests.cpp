/*
 * Presses keys on a small value, a section paired with the stop that holds the keyboard, and
 * compares both the returned answer and the state left behind. The walk does not store which
 * controls exist: callers pass the reset flag and the updater's state with each call, so one walk
 * can meet a different ring from press to press. A press first settles a stop whose control has
 * vanished and then reads the key. Key cases are table rows run through one shared helper, while
 * landing, choosing, focusing and the foot hints are called directly.
 */
#include "LumvaneCore/State/SettingsWalk.h"

#include <unordered_set>

#include <gtest/gtest.h>

namespace lumvane {
namespace {

using Section = SettingsWalk::Section;
using Stop = SettingsWalk::Stop;
using Answer = SettingsWalk::Answer;
using Hint = SettingsWalk::Hint;

constexpr std::uint16_t tab = 48, escape = 53, ret = 36, enter = 76, space = 49;
// letterA is 0, so a zero code is an ordinary key and cannot double as a marker for no key.
constexpr std::uint16_t leftArrow = 123, rightArrow = 124, downArrow = 125, upArrow = 126, letterA = 0;
const Modifiers none;
const Modifiers shift = Modifiers::shift;

// Builds pairings a section does not offer as well, such as notifications with font, which the
// ring cases need as a starting point.
SettingsWalk at(Section section, Stop stop) { return {section, stop}; }

TEST(SettingsWalkTests, SectionsCarryTheirTitlesAndSearchWords) {
    // A walk built without arguments starts on a control, not on the section list.
    EXPECT_EQ(SettingsWalk(), at(Section::appearance, Stop::font));
    EXPECT_EQ(title(Section::notifications), "Notifications");
    // The search title is not simply the title with a word added: "Notifications" turns into
    // "Notification settings", so each section needs its own text.
    EXPECT_EQ(searchTitle(Section::appearance), "Appearance settings");
    EXPECT_EQ(searchTitle(Section::notifications), "Notification settings");
    EXPECT_EQ(searchTitle(Section::updates), "Update settings");
    const auto words = searchKeywords(Section::appearance);
    // Comparing vectors fixes the order of the keywords as well as their presence.
    EXPECT_EQ(std::vector(words.begin(), words.end()),
              (std::vector<std::string_view>{"font", "text size", "interface scale", "scale", "reset"}));
    // Just the last keyword is held here, so the words before it can change without failing this
    // line.
    EXPECT_EQ(searchKeywords(Section::updates).back(), "version");
}

// The list is left out of the returned stops although tab can reach it, so an empty result still
// leaves one place for the keyboard. The reset flag changes the appearance section alone: the
// updates rows pass true and get no reset stop. The updater's state shortens the updates section
// from two controls when ready to one while checking and none when unavailable.
TEST(SettingsWalkTests, EachSectionHasItsControlsInTabOrder) {
    struct Case { Section section; bool reset; UpdateControls updates; std::vector<Stop> stops; };
    const Case cases[] = {
        {Section::appearance, true, UpdateControls::unavailable,
         {Stop::font, Stop::textSize, Stop::interfaceScale, Stop::reset}},
        {Section::appearance, false, UpdateControls::ready, {Stop::font, Stop::textSize, Stop::interfaceScale}},
        {Section::notifications, false, UpdateControls::unavailable, {Stop::banners}},
        {Section::updates, true, UpdateControls::ready, {Stop::checkAutomatically, Stop::checkNow}},
        {Section::updates, true, UpdateControls::checking, {Stop::checkAutomatically}},
        {Section::updates, true, UpdateControls::unavailable, {}},
    };
    for (const auto& c : cases) {
        // The rows have no name of their own, so the section and the reset flag identify a failing
        // one.
        SCOPED_TRACE(::testing::Message() << title(c.section) << " reset " << c.reset);
        EXPECT_EQ(SettingsWalk::controls(c.section, c.reset, c.updates), c.stops);
    }
}

// One press from a given walk: what it answers and where the walk stands afterwards.
struct PressCase {
    const char* name;
    // Rows are filled by position, and the two flags further down are neighbours of the same type.
    // Swapping them in a row still compiles and tests a different press.
    SettingsWalk from;
    std::uint16_t code;
    Modifiers held;
    // True stands for the repeats a held key sends. Some stops act on them and others swallow
    // them, so a row about a single press must pass false.
    bool repeating;
    bool reset;
    UpdateControls updates;
    // The walk knows nothing of sizes or switches. It reports what was asked for, and carrying
    // that out is left to whoever called press.
    Answer answer;
    // Filled in even when nothing should move, so that a key which shifts the stop by accident
    // fails its row.
    SettingsWalk to;
};

// Both expectations are non-fatal: a row with a wrong answer still shows where the walk ended, and
// the rows after it still run.
void check(const PressCase& c) {
    SCOPED_TRACE(c.name);
    // press changes the walk it is called on, so it works on a copy and the row keeps its starting
    // point.
    SettingsWalk walk = c.from;
    EXPECT_EQ(walk.press(c.code, c.held, c.repeating, c.reset, c.updates), c.answer);
    EXPECT_EQ(walk, c.to);
}

// The ring is the section's controls with the list closing the circle. With reset offered, tab
// goes font, text size, interface scale, reset, list and back to font; shift reverses the
// direction. With reset withheld, shift-tab from the list arrives at interface scale instead.
TEST(SettingsWalkTests, TabWalksTheRingOfTheShownSection) {
    const auto ready = UpdateControls::ready;
    const auto sw = Answer::swallowed();
    // Command or control with tab is swallowed without moving, even when shift is held too. When
    // the updater is unavailable the updates ring is the list alone, so tab comes back to where it
    // began. Font inside notifications lies outside the ring and goes to the list, not to banners,
    // which is where a tab from the list would have led.
    const PressCase cases[] = {
        {"tab to the next control", at(Section::appearance, Stop::font), tab, none, false, true, ready, sw,
         at(Section::appearance, Stop::textSize)},
        {"tab from the last control to the list", at(Section::appearance, Stop::reset), tab, none, false, true,
         ready, sw, at(Section::appearance, Stop::list)},
        {"tab from the list wraps to the first", at(Section::appearance, Stop::list), tab, none, false, true, ready,
         sw, at(Section::appearance, Stop::font)},
        {"shift-tab from the list to reset", at(Section::appearance, Stop::list), tab, shift, false, true, ready, sw,
         at(Section::appearance, Stop::reset)},
        {"shift-tab from the list without reset", at(Section::appearance, Stop::list), tab, shift, false, false,
         ready, sw, at(Section::appearance, Stop::interfaceScale)},
        {"shift-tab from the first control", at(Section::notifications, Stop::banners), tab, shift, false, true,
         ready, sw, at(Section::notifications, Stop::list)},
        {"command-tab stays", at(Section::appearance, Stop::font), tab, Modifiers::command, false, true, ready, sw,
         at(Section::appearance, Stop::font)},
        {"control-shift-tab stays", at(Section::appearance, Stop::font), tab, Modifiers::control | shift, false,
         true, ready, sw, at(Section::appearance, Stop::font)},
        {"tab on an updates list without controls", at(Section::updates, Stop::list), tab, none, false, true,
         UpdateControls::unavailable, sw, at(Section::updates, Stop::list)},
        {"a stop outside the ring goes to the list", at(Section::notifications, Stop::font), tab, none, false, true,
         ready, sw, at(Section::notifications, Stop::list)},
        {"held tab keeps walking", at(Section::updates, Stop::checkAutomatically), tab, none, true, true, ready, sw,
         at(Section::updates, Stop::checkNow)},
    };
    for (const auto& c : cases) check(c);
}

// Keys that mean nothing at a stop are still answered as swallowed, and the walk stays put. Shift
// or option takes the meaning away from escape, and shift does the same to an arrow.
TEST(SettingsWalkTests, EveryStopAnswersItsKeys) {
    const auto ready = UpdateControls::ready;
    const auto sw = Answer::swallowed();
    const auto appearance = [](Stop stop) { return at(Section::appearance, stop); };
    // Up and down on the list stop at the first and last section, unlike tab, which wraps. Side
    // arrows on a switch ask for a fixed value, left for false and right for true, so repeats keep
    // asking for the same thing; space and return ask for a toggle. Held arrows keep resizing the
    // text, but a held arrow on the interface scale is swallowed, as is held return on the list,
    // on reset and on check now.
    const PressCase cases[] = {
        {"escape closes", appearance(Stop::textSize), escape, none, false, true, ready, Answer::close(),
         appearance(Stop::textSize)},
        {"held escape closes", appearance(Stop::list), escape, none, true, true, ready, Answer::close(),
         appearance(Stop::list)},
        {"option-escape", appearance(Stop::font), escape, Modifiers::option, false, true, ready, sw,
         appearance(Stop::font)},
        {"shift-escape", appearance(Stop::font), escape, shift, false, true, ready, sw, appearance(Stop::font)},
        {"shift-arrow", appearance(Stop::textSize), rightArrow, shift, false, true, ready, sw,
         appearance(Stop::textSize)},
        {"return on the list steps in", appearance(Stop::list), ret, none, false, true, ready, sw,
         appearance(Stop::font)},
        {"keypad enter on the updates list", at(Section::updates, Stop::list), enter, none, false, true, ready, sw,
         at(Section::updates, Stop::checkAutomatically)},
        {"return on a list without controls", at(Section::updates, Stop::list), ret, none, false, true,
         UpdateControls::unavailable, sw, at(Section::updates, Stop::list)},
        {"held return on the list", appearance(Stop::list), ret, none, true, true, ready, sw, appearance(Stop::list)},
        {"space on the list", appearance(Stop::list), space, none, false, true, ready, sw, appearance(Stop::list)},
        {"down to the next section", appearance(Stop::list), downArrow, none, false, true, ready, sw,
         at(Section::notifications, Stop::list)},
        {"held down keeps going", at(Section::notifications, Stop::list), downArrow, none, true, true, ready, sw,
         at(Section::updates, Stop::list)},
        {"up at the first section", appearance(Stop::list), upArrow, none, false, true, ready, sw,
         appearance(Stop::list)},
        {"down at the last section", at(Section::updates, Stop::list), downArrow, none, false, true, ready, sw,
         at(Section::updates, Stop::list)},
        {"left on the list", at(Section::updates, Stop::list), leftArrow, none, false, true, ready, sw,
         at(Section::updates, Stop::list)},
        {"arrows on the font", appearance(Stop::font), rightArrow, none, false, true, ready, sw,
         appearance(Stop::font)},
        {"return on the font", appearance(Stop::font), ret, none, false, true, ready, sw, appearance(Stop::font)},
        {"smaller", appearance(Stop::textSize), leftArrow, none, false, true, ready, Answer::smaller(),
         appearance(Stop::textSize)},
        {"held bigger", appearance(Stop::textSize), rightArrow, none, true, true, ready, Answer::bigger(),
         appearance(Stop::textSize)},
        {"space on the text size", appearance(Stop::textSize), space, none, false, true, ready, sw,
         appearance(Stop::textSize)},
        {"scale down", appearance(Stop::interfaceScale), leftArrow, none, false, true, ready, Answer::scaleDown(),
         appearance(Stop::interfaceScale)},
        {"scale up", appearance(Stop::interfaceScale), rightArrow, none, false, true, ready, Answer::scaleUp(),
         appearance(Stop::interfaceScale)},
        {"held scale up", appearance(Stop::interfaceScale), rightArrow, none, true, true, ready, sw,
         appearance(Stop::interfaceScale)},
        {"reset by space", appearance(Stop::reset), space, none, false, true, ready, Answer::reset(),
         appearance(Stop::reset)},
        {"held return on reset", appearance(Stop::reset), ret, none, true, true, ready, sw, appearance(Stop::reset)},
        {"arrow on reset", appearance(Stop::reset), leftArrow, none, false, true, ready, sw,
         appearance(Stop::reset)},
        {"banners off", at(Section::notifications, Stop::banners), leftArrow, none, true, true, ready,
         Answer::banners(false), at(Section::notifications, Stop::banners)},
        {"banners on", at(Section::notifications, Stop::banners), rightArrow, none, false, true, ready,
         Answer::banners(true), at(Section::notifications, Stop::banners)},
        {"banners toggled", at(Section::notifications, Stop::banners), enter, none, false, true, ready,
         Answer::toggleBanners(), at(Section::notifications, Stop::banners)},
        {"a letter on banners", at(Section::notifications, Stop::banners), letterA, none, false, true, ready, sw,
         at(Section::notifications, Stop::banners)},
        {"automatic checks off", at(Section::updates, Stop::checkAutomatically), leftArrow, none, false, true, ready,
         Answer::automaticChecks(false), at(Section::updates, Stop::checkAutomatically)},
        {"held automatic checks on", at(Section::updates, Stop::checkAutomatically), rightArrow, none, true, true,
         ready, Answer::automaticChecks(true), at(Section::updates, Stop::checkAutomatically)},
        {"automatic checks toggled", at(Section::updates, Stop::checkAutomatically), space, none, false, true, ready,
         Answer::toggleAutomaticChecks(), at(Section::updates, Stop::checkAutomatically)},
        {"check now", at(Section::updates, Stop::checkNow), ret, none, false, true, ready, Answer::checkNow(),
         at(Section::updates, Stop::checkNow)},
        {"held check now", at(Section::updates, Stop::checkNow), ret, none, true, true, ready, sw,
         at(Section::updates, Stop::checkNow)},
    };
    for (const auto& c : cases) check(c);
}

// A control can disappear between two presses, for instance when a check begins and check now is
// no longer offered. The stop then falls back to an earlier control that is still there, or to the
// list if none is left.
TEST(SettingsWalkTests, AStopWhoseControlVanishedSettlesBeforeThePress) {
    const auto sw = Answer::swallowed();
    // With reset gone, left arrow settles on interface scale and scales down in the same press. In
    // the updates section the settling press does less: right arrow moves from check now to
    // automatic checks but does not switch them on, and up reaches the list without changing
    // section. Tab and escape keep their meaning there. Tab counts from the settled stop, so check
    // now settles on automatic checks, the last control left while checking, and tab goes on to
    // the list.
    const PressCase cases[] = {
        {"reset gone: the arrow acts on the scale", at(Section::appearance, Stop::reset), leftArrow, none, false,
         false, UpdateControls::ready, Answer::scaleDown(), at(Section::appearance, Stop::interfaceScale)},
        {"check now while checking: swallowed", at(Section::updates, Stop::checkNow), rightArrow, none, false, true,
         UpdateControls::checking, sw, at(Section::updates, Stop::checkAutomatically)},
        {"check now without updater", at(Section::updates, Stop::checkNow), space, none, false, true,
         UpdateControls::unavailable, sw, at(Section::updates, Stop::list)},
        {"automatic checks without updater: up does not change section", at(Section::updates,
         Stop::checkAutomatically), upArrow, none, false, true, UpdateControls::unavailable, sw,
         at(Section::updates, Stop::list)},
        {"settled even when the press is swallowed", at(Section::updates, Stop::checkNow), letterA,
         Modifiers::command, false, true, UpdateControls::checking, sw,
         at(Section::updates, Stop::checkAutomatically)},
        {"tab from the settled stop", at(Section::updates, Stop::checkNow), tab, none, false, true,
         UpdateControls::checking, sw, at(Section::updates, Stop::list)},
        {"escape still closes", at(Section::updates, Stop::checkNow), escape, none, false, true,
         UpdateControls::unavailable, Answer::close(), at(Section::updates, Stop::list)},
    };
    for (const auto& c : cases) check(c);

    // The same key twice shows the difference: the first press is used up by settling on automatic
    // checks, the second finds the stop in place and turns them on.
    SettingsWalk walk = at(Section::updates, Stop::checkNow);
    EXPECT_EQ(walk.press(rightArrow, none, false, true, UpdateControls::checking), sw);
    EXPECT_EQ(walk.press(rightArrow, none, false, true, UpdateControls::checking), Answer::automaticChecks(true));

    walk = at(Section::appearance, Stop::reset);
    // settle returns whether it moved the stop, so a second call with the same flags has nothing
    // to do and returns false.
    EXPECT_TRUE(walk.settle(false, UpdateControls::ready));
    EXPECT_EQ(walk.stop, Stop::interfaceScale);
    EXPECT_FALSE(walk.settle(false, UpdateControls::ready));
}

TEST(SettingsWalkTests, LandingChoosingAndFocusing) {
    SettingsWalk walk;
    // Landing goes to the section's first control, or to the list when it has none. The result
    // tells whether the walk changed, not whether a control was found: arriving on the list counts
    // as true here.
    EXPECT_TRUE(walk.land(Section::updates, true, UpdateControls::unavailable));
    EXPECT_EQ(walk, at(Section::updates, Stop::list));
    // The section is the same as before, but the updater now offers controls, so landing again
    // moves from the list to the first of them.
    EXPECT_TRUE(walk.land(Section::updates, true, UpdateControls::ready));
    EXPECT_EQ(walk, at(Section::updates, Stop::checkAutomatically));
    EXPECT_FALSE(walk.land(Section::updates, true, UpdateControls::ready));

    // A stop can be refused for two reasons: its control is not offered at the moment, or it
    // belongs to another section. In both cases the walk keeps its old stop.
    EXPECT_FALSE(walk.focus(Stop::checkNow, true, UpdateControls::checking));
    EXPECT_FALSE(walk.focus(Stop::font, true, UpdateControls::ready));
    EXPECT_EQ(walk.stop, Stop::checkAutomatically);
    EXPECT_TRUE(walk.focus(Stop::checkNow, true, UpdateControls::ready));
    EXPECT_EQ(walk.stop, Stop::checkNow);
    // The list accepts the focus even when the section has no controls at all.
    EXPECT_TRUE(walk.focus(Stop::list, true, UpdateControls::unavailable));
    EXPECT_EQ(walk.stop, Stop::list);

    // Choosing goes to the list of the new section, where landing would have gone to its first
    // control. It therefore needs neither the reset flag nor the updater's state.
    EXPECT_TRUE(walk.choose(Section::notifications));
    EXPECT_EQ(walk, at(Section::notifications, Stop::list));
    // The walk already stands on this section's list, so there is nothing to change.
    EXPECT_FALSE(walk.choose(Section::notifications));
}

// The list offers a tab hint only if the section has controls to step into, so updates without an
// updater shows two hints instead of three. Filtering alters the escape hint on font alone: there
// it reads "Clear", while the text size row keeps "Close" with the same flag set.
TEST(SettingsWalkTests, TheFootTellsTheKeysOfTheRecordedStop) {
    using Hints = std::vector<Hint>;
    const Hint tabNext{"⇥", "Next"}, close{"esc", "Close"};
    struct Case { SettingsWalk walk; bool reset, filtering; UpdateControls updates; Hints hints; };
    const Case cases[] = {
        {at(Section::appearance, Stop::list), false, false, UpdateControls::ready,
         {{"⇥", "Controls"}, {"↑↓", "Section"}, close}},
        {at(Section::updates, Stop::list), false, false, UpdateControls::unavailable, {{"↑↓", "Section"}, close}},
        {at(Section::appearance, Stop::font), false, false, UpdateControls::ready, {{"↑↓", "Choose"}, tabNext, close}},
        {at(Section::appearance, Stop::font), false, true, UpdateControls::ready,
         {{"↑↓", "Choose"}, tabNext, {"esc", "Clear"}}},
        {at(Section::appearance, Stop::textSize), false, true, UpdateControls::ready,
         {{"←→", "Size"}, tabNext, close}},
        {at(Section::appearance, Stop::interfaceScale), false, false, UpdateControls::ready,
         {{"←→", "Scale"}, tabNext, close}},
        // The recorded stop is told, not the one it would settle to.
        {at(Section::appearance, Stop::reset), false, false, UpdateControls::ready,
         {{"Space", "Press"}, tabNext, close}},
        {at(Section::notifications, Stop::banners), false, false, UpdateControls::ready,
         {{"Space", "Change"}, tabNext, close}},
        {at(Section::updates, Stop::checkAutomatically), false, false, UpdateControls::ready,
         {{"Space", "Change"}, tabNext, close}},
        {at(Section::updates, Stop::checkNow), false, false, UpdateControls::unavailable,
         {{"Space", "Press"}, tabNext, close}},
    };
    for (const auto& c : cases) {
        // The stop is printed as its number, which is enough to tell apart rows of the same
        // section.
        SCOPED_TRACE(::testing::Message() << title(c.walk.section) << " " << static_cast<int>(c.walk.stop));
        EXPECT_EQ(c.walk.foot(c.reset, c.filtering, c.updates), c.hints);
    }
}

TEST(SettingsWalkTests, AnswersWithEqualPayloadsHashAlike) {
    // Five answers go in and four remain, because the repeated banners(true) collapses. That needs
    // equality and hash to agree: equal answers with different hashes could both be kept.
    const std::unordered_set<Answer> answers{Answer::banners(true), Answer::banners(false), Answer::banners(true),
                                             Answer::automaticChecks(true), Answer::close()};
    EXPECT_EQ(answers.size(), 4u);
    // Both answers carry true, so the kind of answer has to take part in the comparison along with
    // the payload.
    EXPECT_NE(Answer::banners(true), Answer::automaticChecks(true));
}

} // namespace
} // namespace lumvane
