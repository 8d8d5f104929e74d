/*
 * Checks who gets a key press: the terminal, a local control or the application, decided from key
 * code, held modifiers, focus and keymap. Most tests are tables whose rows are run one by one
 * against static functions of InputOwnership. Further rules cover what is passed on to the
 * system's help or the menus, which releases and modifier changes are kept from the terminal view,
 * and which interceptor comes first. Where a function takes a callback, the test counts the calls
 * as well as checking the answer.
 */
#include "LumvaneCore/Commands/InputOwnership.h"

#include <gtest/gtest.h>

using namespace lumvane;

namespace {

using Focus = InputOwnership::Focus;
using Path = InputOwnership::Path;

constexpr Modifiers none{};
constexpr Modifiers command = Modifiers::command;
const Modifiers shiftCommand = Modifiers::shift | Modifiers::command;
const Modifiers optionCommand = Modifiers::option | Modifiers::command;

// Codes stand for keys rather than characters, and 0 is an ordinary key here, so it can't be used
// to mean "no key".
constexpr std::uint16_t aCode = 0, cCode = 8, kCode = 40, qCode = 12, tCode = 17, wCode = 13, zCode = 6;
constexpr std::uint16_t equalCode = 24, slashCode = 44, leftArrowCode = 123, tabCode = 48, escapeCode = 53;

// The order must match both the columns of the table below and its expected array. A new focus
// needs a new column there, as the loop runs over the size of this array. The flag on settings
// tells whether a text field has the focus.
const Focus allFocuses[] = {Focus::terminal(), Focus::local(), Focus::workspace(), Focus::settings(false),
                            Focus::settings(true)};

const Keymap& keymap() { return Keymap::standard(); }

} // namespace

// One row per kind of press; the columns follow `allFocuses`.
TEST(InputOwnershipTests, PathOfEveryKindOfPressInEveryFocus) {
    struct Case {
        const char* press;
        std::uint16_t code;
        Modifiers held;
        Path terminal, local, workspace, settings, settingsField;
    };
    // Path::app() without an action means the application keeps the press although no action is
    // bound to it. That differs from act(...), which also names what to run.
    const Path app = Path::app(), local = Path::local(), terminal = Path::terminal();
    const auto act = [](Action action) { return Path::app(action); };
    // A local control keeps everything except quit and the text size chord. Without command, a
    // press goes to the terminal when that has the focus, and stays local in settings. A settings
    // field also keeps the editing chords: copy, undo, redo and command-left. Adding option to
    // command-z, or control to command-left, makes it no editing chord, so it goes back to the
    // application.
    const Case cases[] = {
        {"plain letter", aCode, none, terminal, local, app, local, local},
        {"control-c", cCode, Modifiers::control, terminal, local, app, local, local},
        {"tab", tabCode, none, terminal, local, app, local, local},
        {"command-tab", tabCode, command, app, local, app, app, app},
        {"command-t", tCode, command, act(Action::newSession), local, act(Action::newSession),
         act(Action::newSession), act(Action::newSession)},
        {"unbound command-k", kCode, command, app, local, app, app, app},
        {"command-q", qCode, command, act(Action::quit), act(Action::quit), act(Action::quit), act(Action::quit),
         act(Action::quit)},
        {"alias shift-command-equal", equalCode, shiftCommand, act(Action::biggerText), act(Action::biggerText),
         act(Action::biggerText), act(Action::biggerText), act(Action::biggerText)},
        {"command-c", cCode, command, act(Action::copy), local, act(Action::copy), act(Action::copy), local},
        {"command-w", wCode, command, act(Action::closeSession), local, act(Action::closeSession),
         act(Action::closeSession), act(Action::closeSession)},
        {"undo command-z", zCode, command, app, local, app, app, local},
        {"redo shift-command-z", zCode, shiftCommand, app, local, app, app, local},
        {"option-command-z", zCode, optionCommand, app, local, app, app, app},
        {"command-left arrow", leftArrowCode, command, app, local, app, app, local},
        {"control-command-left arrow", leftArrowCode, Modifiers::control | command, act(Action::focusPaneLeft),
         local, act(Action::focusPaneLeft), act(Action::focusPaneLeft), act(Action::focusPaneLeft)},
    };
    for (const Case& c : cases) {
        // Must list the columns in the order of allFocuses, since both arrays are read with the
        // same index.
        const Path expected[] = {c.terminal, c.local, c.workspace, c.settings, c.settingsField};
        for (std::size_t column = 0; column < std::size(allFocuses); ++column) {
            SCOPED_TRACE(::testing::Message() << c.press << " in focus " << column);
            EXPECT_EQ(InputOwnership::path(c.code, c.held, allFocuses[column], keymap()), expected[column]);
        }
    }
}

TEST(InputOwnershipTests, PathsTellTheirActionAndWhetherTheyAreTheApplications) {
    EXPECT_TRUE(Path::app().isApp());
    EXPECT_TRUE(Path::app(Action::copy).isApp());
    EXPECT_FALSE(Path::local().isApp());
    EXPECT_FALSE(Path::terminal().isApp());
    EXPECT_EQ(Path::app(Action::copy).action(), Action::copy);
    EXPECT_EQ(Path::app().action(), std::nullopt);
    // Keeping a press without an action and keeping it for copy must stay distinct values, or a
    // caller couldn't tell an unbound chord from a bound one.
    EXPECT_NE(Path::app(), Path::app(Action::copy));
    // The standard allows unequal values to share a hash. These two checks ask for more: the
    // action and the settings flag have to take part in it.
    EXPECT_NE(std::hash<Path>{}(Path::app(Action::copy)), std::hash<Path>{}(Path::app(Action::paste)));
    EXPECT_NE(std::hash<Focus>{}(Focus::settings(true)), std::hash<Focus>{}(Focus::settings(false)));
}

TEST(InputOwnershipTests, FocusAsksTheResponderOnlyWithoutALocalWindow) {
    // Counts how often the responder is asked, as the result alone wouldn't show that the lookup
    // was skipped.
    int asked = 0;
    const auto responder = [&] {
        ++asked;
        return Focus::terminal();
    };
    // With a local window the answer is fixed, so the responder must not be called at all.
    EXPECT_EQ(InputOwnership::focus(true, responder), Focus::local());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(InputOwnership::focus(false, responder), Focus::terminal());
    EXPECT_EQ(asked, 1);
}

TEST(InputOwnershipTests, OnlyAnUnboundShiftCommandSlashInTheTerminalGoesToTheSystemsHelp) {
    struct Case {
        std::uint16_t code;
        Modifiers held;
        Focus focus;
        bool repeating;
        bool passes;
    };
    // The first row meets every condition, and each later one breaks a single condition: the shift
    // key, a first press, the terminal focus, no extra modifier, the slash key.
    const Case cases[] = {
        {slashCode, shiftCommand, Focus::terminal(), false, true},
        {slashCode, command, Focus::terminal(), false, false},        // the shortcut map's chord
        {slashCode, shiftCommand, Focus::terminal(), true, false},    // a repeat
        {slashCode, shiftCommand, Focus::workspace(), false, false},  // outside the terminal
        {slashCode, shiftCommand | Modifiers::option, Focus::terminal(), false, false},
        {kCode, shiftCommand, Focus::terminal(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.code << " held " << c.held.rawValue << " repeat " << c.repeating);
        EXPECT_EQ(InputOwnership::passesToNativeHelp(c.code, c.held, c.focus, keymap(), c.repeating), c.passes);
    }
}

TEST(InputOwnershipTests, UnboundCommandChordsInTheTerminalAreOfferedToTheMenusOnce) {
    // menusAnswer is what the callback returns and dealtWith is what the function must return.
    // They are separate because a chord counts as dealt with even when the menus decline it.
    struct Case {
        const char* press;
        std::uint16_t code;
        Modifiers held;
        Focus focus;
        bool repeating;
        bool menusAnswer;
        bool dealtWith;
        int dispatched;
    };
    // A repeat is swallowed without asking the menus again, so holding the chord down dispatches
    // once. A bound chord, a press without command or another focus gives false and leaves the
    // callback alone, so the caller has to go on handling the press.
    const Case cases[] = {
        {"unbound chord", kCode, command, Focus::terminal(), false, false, true, 1},
        {"unbound chord the menus take", kCode, command, Focus::terminal(), false, true, true, 1},
        {"repeat of an unbound chord", kCode, command, Focus::terminal(), true, false, true, 0},
        {"bound chord", tCode, command, Focus::terminal(), false, false, false, 0},
        {"no command", kCode, Modifiers::control, Focus::terminal(), false, false, false, 0},
        {"outside the terminal", kCode, command, Focus::workspace(), false, false, false, 0},
        {"in a local control", kCode, command, Focus::local(), false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        int dispatched = 0;
        const bool dealtWith = InputOwnership::performNativeKeyEquivalent(c.code, c.held, c.focus, keymap(), c.repeating,
                                                                          [&] {
                                                                              // Counting inside the callback tells "offered and
                                                                              // declined" from "not offered", which the returned
                                                                              // value can't do.
                                                                              ++dispatched;
                                                                              return c.menusAnswer;
                                                                          });
        EXPECT_EQ(dealtWith, c.dealtWith);
        EXPECT_EQ(dispatched, c.dispatched);
    }
}

TEST(InputOwnershipTests, ReleasesAndModifierChangesKeptFromTheView) {
    // Even three modifiers together are accepted, as command is the one that keeps an event from
    // the terminal.
    EXPECT_TRUE(InputOwnership::acceptsTerminalEvent(Modifiers::control | Modifiers::option | Modifiers::shift));
    EXPECT_FALSE(InputOwnership::acceptsTerminalEvent(command));

    // Releases are judged by the held modifiers and the focus alone, whereas modifier changes also
    // depend on which key changed; hence two expected answers for each row.
    struct Case {
        Focus focus;
        Modifiers held;
        std::uint16_t modifierCode;
        bool retainsRelease;
        bool retainsModifier;
    };
    constexpr std::uint16_t rightCommand = 54, leftCommand = 55, leftShift = 56;
    // Workspace focus retains both kinds even with nothing held, and the terminal retains both
    // while command is held. Local controls and settings retain neither, even for the command key
    // itself.
    const Case cases[] = {
        {Focus::workspace(), none, leftShift, true, true},
        {Focus::terminal(), none, leftShift, false, false},
        {Focus::terminal(), command, leftShift, true, true},
        // Releasing command clears its flag, yet the change is still the application's.
        {Focus::terminal(), none, leftCommand, false, true},
        {Focus::terminal(), none, rightCommand, false, true},
        {Focus::local(), command, leftCommand, false, false},
        {Focus::settings(true), command, leftCommand, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "held " << c.held.rawValue << " code " << c.modifierCode);
        EXPECT_EQ(InputOwnership::retainsRelease(c.held, c.focus), c.retainsRelease);
        EXPECT_EQ(InputOwnership::retainsModifier(c.modifierCode, c.held, c.focus), c.retainsModifier);
    }
}

TEST(InputOwnershipTests, EscapeClosesSettingsAndTheShortcutMapInterceptsBeforeFind) {
    EXPECT_TRUE(InputOwnership::closesSettings(escapeCode, none));
    // Escape has to be pressed without modifiers; with shift it doesn't close settings.
    EXPECT_FALSE(InputOwnership::closesSettings(escapeCode, Modifiers::shift));
    EXPECT_FALSE(InputOwnership::closesSettings(wCode, none));

    using enum InputOwnership::Interceptor;
    // When both are open, the shortcut map takes the press and find gets it only once the map is
    // closed.
    EXPECT_EQ(InputOwnership::interceptor(true, true), reference);
    EXPECT_EQ(InputOwnership::interceptor(true, false), reference);
    EXPECT_EQ(InputOwnership::interceptor(false, true), find);
    EXPECT_EQ(InputOwnership::interceptor(false, false), ordinary);
}
