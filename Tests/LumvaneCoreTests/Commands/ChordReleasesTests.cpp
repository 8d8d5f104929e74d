/*
 * Checks when ChordReleases withholds a key-up or a repeat, judging by the receipt that the
 * key-down left. press records a receipt, up answers from it and forgets it, and retainsRepeat
 * answers without changing it. Each table case starts with a fresh ChordReleases, so no receipt
 * carries over to the next.
 */
#include "LumvaneCore/Commands/ChordReleases.h"

#include <gtest/gtest.h>

using namespace lumvane;

namespace {

constexpr std::uint16_t t = 17;
constexpr std::uint16_t letter = 0;

// Where an event lands: the key window's number and the surface counter.
struct Place {
    std::optional<int> window;
    std::optional<std::uint64_t> surface;
};

// otherPane differs from here only in the surface and otherWindow only in the window, so a case
// shows which half of the place decided it.
const Place here{3, 10};
const Place otherPane{3, 11};
const Place otherWindow{4, 10};
const Place nowhere{std::nullopt, std::nullopt};

// The state at the moment of the press. A case gives the state at the release or repeat
// separately, since focus and modifiers may change in between.
struct Down {
    bool consumed;
    Place place;
    bool terminal;
    bool command;
};

void press(ChordReleases& releases, std::uint16_t code, const Down& down) {
    releases.down(code, down.consumed, down.place.window, down.place.surface, down.terminal, down.command);
}

} // namespace

TEST(ChordReleasesTests, KeyUpGoesWhereItsKeyDownWent) {
    struct Case {
        const char* story;
        std::optional<Down> down;
        Place upAt;
        bool terminalNow;
        bool withheld;
    };
    // With a receipt, the key-up is withheld if the press was consumed or if the window or surface
    // has changed; no window at both ends counts as unchanged. Without one, it is withheld exactly
    // when the terminal has the keyboard.
    const Case cases[] = {
        {"chord the application performed, released anywhere", Down{true, here, false, true}, otherWindow, true, true},
        {"chord the application performed, released in place", Down{true, here, false, true}, here, false, true},
        {"letter typed into the terminal, released in place", Down{false, here, true, false}, here, true, false},
        {"letter typed into the terminal, released after a click into another pane", Down{false, here, true, false},
         otherPane, true, true},
        {"letter typed into a field, released in another window", Down{false, here, false, false}, otherWindow, false,
         true},
        {"press with no window, released in a window", Down{false, nowhere, false, false}, here, false, true},
        {"press with no window, released with none", Down{false, nowhere, false, false}, nowhere, false, false},
        {"no receipt, the terminal has the keyboard", std::nullopt, here, true, true},
        {"no receipt, a field has the keyboard", std::nullopt, here, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        ChordReleases releases;
        if (c.down)
            press(releases, t, *c.down);
        EXPECT_EQ(releases.up(t, c.upAt.window, c.upAt.surface, c.terminalNow), c.withheld);
    }
}

TEST(ChordReleasesTests, RepeatsFollowTheirKeyDown) {
    struct Case {
        const char* story;
        std::optional<Down> down;
        bool appNow;
        Place at;
        bool terminalNow;
        bool commandNow;
        bool withheld;
    };
    // A repeat without a receipt passes, unlike a key-up into the terminal. A consumed press
    // repeats only while the application still takes it and command is held, even in another pane.
    // A terminal press needs the terminal still focused, and a field press needs the same window
    // and surface.
    const Case cases[] = {
        {"no receipt", std::nullopt, false, here, true, false, false},
        {"command released while the letter is held", Down{true, here, false, true}, true, here, false, false, true},
        {"consumed press still routed to the application", Down{true, here, false, true}, true, otherPane, false, true,
         false},
        {"consumed press no longer the application's", Down{true, here, false, true}, false, here, false, true, true},
        {"terminal press, terminal still focused", Down{false, here, true, false}, false, here, true, false, false},
        {"terminal press after focus moved to a field", Down{false, here, true, false}, false, here, false, false, true},
        {"field press in place", Down{false, here, false, false}, false, here, false, false, false},
        {"field press after the surface changed", Down{false, here, false, false}, false, otherPane, false, false, true},
        {"field press after the window changed", Down{false, here, false, false}, false, otherWindow, false, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        ChordReleases releases;
        if (c.down)
            press(releases, t, *c.down);
        EXPECT_EQ(releases.retainsRepeat(t, c.appNow, c.at.window, c.at.surface, c.terminalNow, c.commandNow),
                  c.withheld);
        // Asking about a repeat leaves the receipt as it was.
        EXPECT_EQ(releases.retainsRepeat(t, c.appNow, c.at.window, c.at.surface, c.terminalNow, c.commandNow),
                  c.withheld);
    }
}

TEST(ChordReleasesTests, ReceiptsAreReplacedForgottenAndKeptPerKey) {
    // 0xFFFF is the largest code the type can hold, so receipts have to work over its full range.
    for (const std::uint16_t code : {t, std::uint16_t{127}, std::uint16_t{128}, std::uint16_t{0xFFFF}}) {
        SCOPED_TRACE(code);
        ChordReleases releases;
        press(releases, code, {true, here, false, true});
        press(releases, letter, {false, here, true, false});
        // A later key-down of the same code replaces the consumed receipt.
        press(releases, code, {false, here, true, false});
        // Had the consumed receipt survived the second press, this key-up would be withheld.
        EXPECT_FALSE(releases.up(code, here.window, here.surface, true));
        // The key-up forgot the receipt: a second one is treated as never pressed.
        EXPECT_TRUE(releases.up(code, here.window, here.surface, true));
        // Again there is no receipt, but now a field has the keyboard, so the answer turns to
        // false.
        EXPECT_FALSE(releases.up(code, here.window, here.surface, false));
    }
    ChordReleases releases;
    press(releases, t, {true, here, false, true});
    press(releases, letter, {false, here, true, false});
    // Without a receipt of its own the letter would be withheld here, because the terminal has the
    // keyboard.
    EXPECT_FALSE(releases.up(letter, here.window, here.surface, true));
    EXPECT_TRUE(releases.up(t, here.window, here.surface, true));
}
