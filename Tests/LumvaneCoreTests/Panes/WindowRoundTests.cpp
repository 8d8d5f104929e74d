/*
 * Drives a WindowRound through single steps, a long pseudo-random sequence and keyboard queries,
 * and checks the two values it exposes: the window order, front first, and the key before
 * settings. Each table case builds its start and expected end with round(), applies one Step to a
 * copy, then compares both values. The random test has no expected ends and checks only rules that
 * must hold after every step. The last test passes visibility in as a predicate, so no real
 * windows are needed.
 */
#include "LumvaneCore/Panes/WindowRound.h"

#include <set>
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

using namespace lumvane;
using Window = WindowRound::Window;

namespace {

const Window mainWindow = Window::main();
const Window settings = Window::settings();
Window session(std::uint64_t id) {
    return Window::session(id);
}

// Sets both fields directly instead of reaching them through steps, so a case can start from any
// state. Nothing is checked here: the order is taken as given, and the key defaults to main
// whatever window is in front.
WindowRound round(std::vector<Window> order, Window keyBefore = Window::main()) {
    WindowRound made;
    made.order = std::move(order);
    made.keyBeforeSettings = keyBefore;
    return made;
}

// One step of the round, as the application drives it.
struct Step {
    enum class Kind { forward, closed, settingsClosed, next } kind;
    // Read only when kind is forward; the other kinds leave it at main.
    Window window = Window::main();
    // Read only when kind is closed, where it names the session to close.
    std::uint64_t id = 0;
};

Step forward(Window window) { return {Step::Kind::forward, window}; }
// Main only fills the window slot here, since aggregate initialization goes by position and id
// comes third.
Step shut(std::uint64_t id) { return {Step::Kind::closed, Window::main(), id}; }
Step closeSettings() { return {Step::Kind::settingsClosed}; }
Step next() { return {Step::Kind::next}; }

} // namespace

namespace lumvane {
// Googletest finds this by argument-dependent lookup, so it has to stand in the namespace of the
// type; otherwise a failed comparison could show raw bytes. The session is dereferenced last, once
// main and settings are ruled out.
inline void PrintTo(const Window& window, std::ostream* out) {
    if (window.isMain()) *out << "main";
    else if (window.isSettings()) *out << "settings";
    else *out << "session(" << window.asSession()->id << ")";
}
} // namespace lumvane

TEST(WindowRoundTests, StartsWithTheMainWindowAlone) {
    WindowRound fresh;
    EXPECT_EQ(fresh.order, std::vector<Window>{mainWindow});
    EXPECT_EQ(fresh.keyBeforeSettings, mainWindow);
    EXPECT_EQ(fresh.next(), std::nullopt);
    // Compared after next() has run, so this also shows that a refused turn leaves a lone main
    // window's round as it was.
    EXPECT_EQ(fresh, WindowRound());
}

TEST(WindowRoundTests, EachStepMovesTheRoundAndTheKeyBeforeSettings) {
    struct Case {
        const char* name;
        WindowRound start;
        Step step;
        std::optional<Window> answer; // of next()
        bool changed;                 // of the other steps
        WindowRound end;
    };
    // Two kinds of move must be kept apart. next() rotates, sending the front window to the back:
    // 1, 2, main becomes 2, main, 1. cameForward() lifts one window out and keeps the rest in
    // sequence: main, 3, settings becomes 3, main, settings. In both, the new front window also
    // becomes the key before settings, unless it is settings itself.
    const Case cases[] = {
        {"next turns back to main", round({session(3), mainWindow}, session(3)), next(), mainWindow, true,
         round({mainWindow, session(3)}, mainWindow)},
        {"and forward again", round({mainWindow, session(3)}), next(), session(3), true, round({session(3), mainWindow}, session(3))},
        {"next may reach settings, which is never the key before settings", round({mainWindow, settings}), next(), settings, true,
         round({settings, mainWindow}, mainWindow)},
        {"next through three", round({session(1), session(2), mainWindow}, session(1)), next(), session(2), true,
         round({session(2), mainWindow, session(1)}, session(2))},
        {"a known window comes forward", round({mainWindow, session(3), settings}), forward(session(3)), std::nullopt, true,
         round({session(3), mainWindow, settings}, session(3))},
        {"settings comes forward and keeps the key before it", round({session(3), mainWindow, settings}, session(3)),
         forward(settings), std::nullopt, true, round({settings, session(3), mainWindow}, session(3))},
        {"a new window is added in front", round({mainWindow, session(3)}), forward(session(4)), std::nullopt, true,
         round({session(4), mainWindow, session(3)}, session(4))},
        {"the front window again changes nothing", round({session(4), mainWindow}, session(4)), forward(session(4)), std::nullopt,
         false, round({session(4), mainWindow}, session(4))},
        {"closing leaves the key before settings as it was", round({session(3), mainWindow, session(4)}, session(3)), shut(3),
         std::nullopt, true, round({mainWindow, session(4)}, session(3))},
        {"closing a stranger changes nothing", round({mainWindow, session(4)}), shut(3), std::nullopt, false,
         round({mainWindow, session(4)})},
        {"settings closes", round({settings, mainWindow}), closeSettings(), std::nullopt, true, round({mainWindow})},
        {"settings closes when it is not there", round({session(2), mainWindow}, session(2)), closeSettings(), std::nullopt,
         false, round({session(2), mainWindow}, session(2))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the cases are const and every step may change the round.
        auto value = c.start;
        switch (c.step.kind) {
        case Step::Kind::next: EXPECT_EQ(value.next(), c.answer); break;
        case Step::Kind::forward: EXPECT_EQ(value.cameForward(c.step.window), c.changed); break;
        case Step::Kind::closed: EXPECT_EQ(value.closed(c.step.id), c.changed); break;
        case Step::Kind::settingsClosed: EXPECT_EQ(value.settingsClosed(), c.changed); break;
        }
        // Checked for every kind, so a step that reports no change must also have left both values
        // alone.
        EXPECT_EQ(value.order, c.end.order);
        EXPECT_EQ(value.keyBeforeSettings, c.end.keyBeforeSettings);
    }
}

TEST(WindowRoundTests, NoWindowStandsTwiceAndMainStaysThroughAnyDriving) {
    WindowRound value;
    const Window windows[] = {mainWindow, settings, session(1), session(2), session(3)};
    // The fixed seed makes every run take the same path, so a failure can be repeated.
    unsigned state = 7;
    for (int step = 0; step < 2000; ++step) {
        // Unsigned arithmetic wraps without undefined behaviour. With 32 bits the first state is
        // 3429651764, which picks index 2, session 1, and action 0, so the first step brings
        // session 1 forward.
        state = state * 1103515245 + 12345;
        auto pick = windows[(state >> 8) % 5];
        switch ((state >> 16) % 4) {
        case 0: (void)value.cameForward(pick); break;
        // The remainder is taken before the addition, giving ids 1 to 3, the same sessions that
        // can come forward. Some closes therefore hit an open session and others a stranger.
        case 1: (void)value.closed(1 + (state >> 20) % 3); break;
        case 2: (void)value.settingsClosed(); break;
        case 3: (void)value.next(); break;
        }
        // A set drops duplicates, so equal sizes mean that no window stands in the order twice.
        std::unordered_set<Window> distinct(value.order.begin(), value.order.end());
        ASSERT_EQ(distinct.size(), value.order.size());
        ASSERT_TRUE(distinct.contains(mainWindow));
        ASSERT_FALSE(value.keyBeforeSettings.isSettings());
    }
}

TEST(WindowRoundTests, TheKeyboardAfterSettingsGoesToAVisibleWindowButNeverSettings) {
    struct Case {
        const char* name;
        std::vector<Window> order;
        Window previous;
        // Holds names as label() spells them, such as "session3", not the "session(3)" that
        // PrintTo writes; a misspelt name would simply count as hidden.
        std::set<std::string> visible;
        std::optional<Window> answer;
    };
    auto label = [](const Window& window) -> std::string {
        if (window.isMain()) return "main";
        if (window.isSettings()) return "settings";
        return "session" + std::to_string(window.asSession()->id);
    };
    // The cases fix the order of preference: the previous window if visible and not settings, then
    // main if visible, then the first visible session from the front. With 5, main, 6 in the round
    // and main hidden, session 5 wins. If only settings is visible, there is no answer.
    const Case cases[] = {
        {"the previous window while visible", {mainWindow, session(3)}, session(3), {"main", "session3"}, session(3)},
        {"a closed previous window falls through to main", {mainWindow}, session(3), {"main"}, mainWindow},
        {"settings as previous: main", {settings, session(2), mainWindow}, settings, {"main", "session2", "settings"}, mainWindow},
        {"settings as previous, main hidden: frontmost visible session", {settings, session(2), session(4), mainWindow}, settings,
         {"session4", "settings"}, session(4)},
        {"the first visible session in round order", {session(5), mainWindow, session(6)}, mainWindow, {"session6", "session5"},
         session(5)},
        {"nothing visible", {mainWindow, session(1)}, session(1), {"settings"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto value = round(c.order);
        auto answer = value.keyboardAfterSettings(c.previous, [&](const Window& window) {
            return c.visible.contains(label(window));
        });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(value.order, c.order); // asking changes nothing
    }
    // Main is asked even when it was the previous window and was not visible.
    std::vector<std::string> asked;
    auto value = round({mainWindow});
    (void)value.keyboardAfterSettings(mainWindow, [&](const Window& window) {
        asked.push_back(label(window));
        return false;
    });
    // The first "main" is the question about the previous window, the second the fallback to main.
    // The exact list pins both the number of predicate calls and their order.
    EXPECT_EQ(asked, (std::vector<std::string>{"main", "main"}));
}
