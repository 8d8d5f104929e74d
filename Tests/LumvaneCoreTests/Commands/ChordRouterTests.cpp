/*
 * Runs a table of key presses through one router built on the standard keymap and checks two
 * results for each press: the routing handed back and the actions passed to the callback. The
 * callback records what it is given and answers with the verdict stored in the case, so a table
 * entry can make an action fail.
 */
#include "LumvaneCore/Commands/ChordRouter.h"

#include <vector>

#include <gtest/gtest.h>

using namespace lumvane;

TEST(ChordRouterTests, RoutesChordsAroundPanelsAndRepeats) {
    using Routing = ChordRouter::Routing;
    const Modifiers command = Modifiers::command;
    struct Case {
        const char* chord;
        std::optional<Key> key;
        bool panelInFront;
        bool isARepeat;
        // What the callback returns. With false, Command-T yields declined(newSession) instead of
        // handled, although the action was still attempted.
        bool performs;
        Routing routing;
        // An empty list beside handled means the press was swallowed: a repeated Command-W closes
        // nothing more, while a repeated Command-equal runs biggerText again.
        std::vector<Action> performed;
    };
    const Case cases[] = {
        {"no physical key", std::nullopt, false, false, true, Routing::notOurs(), {}},
        {"unbound chord", Key{PhysicalKey::k, command}, false, false, true, Routing::notOurs(), {}},
        {"focus pane left behind a panel", Key{PhysicalKey::leftArrow, Modifiers::control | command}, true, false, true,
         Routing::declined(Action::focusPaneLeft), {}},
        {"detach behind a panel", Key{PhysicalKey::d, command}, true, false, true, Routing::notOurs(), {}},
        {"waiting walk behind a panel", Key{PhysicalKey::r, command}, true, false, true, Routing::notOurs(), {}},
        {"new session behind a panel", Key{PhysicalKey::t, command}, true, false, true, Routing::handled(),
         {Action::newSession}},
        {"detach without a panel", Key{PhysicalKey::d, command}, false, false, true, Routing::handled(),
         {Action::detachSession}},
        {"action that could not be carried out", Key{PhysicalKey::t, command}, false, false, false,
         Routing::declined(Action::newSession), {Action::newSession}},
        {"repeat of close session", Key{PhysicalKey::w, command}, false, true, true, Routing::handled(), {}},
        {"repeat of bigger text", Key{PhysicalKey::equal, command}, false, true, true, Routing::handled(),
         {Action::biggerText}},
        {"repeat of the alias of bigger text", Key{PhysicalKey::equal, Modifiers::shift | command}, false, true, true,
         Routing::handled(), {Action::biggerText}},
    };
    const ChordRouter router(Keymap::standard());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chord);
        // Starts empty for every case, so actions from an earlier press cannot leak into the
        // comparison.
        std::vector<Action> performed;
        const Routing routing = router.route(c.key, c.panelInFront, c.isARepeat, [&](Action action) {
            performed.push_back(action);
            return c.performs;
        });
        EXPECT_EQ(routing, c.routing);
        EXPECT_EQ(performed, c.performed);
    }
    // Both values are declined and differ only in their action, so the action has to take part in
    // the hash.
    EXPECT_NE(std::hash<Routing>{}(Routing::declined(Action::copy)), std::hash<Routing>{}(Routing::declined(Action::paste)));
}
