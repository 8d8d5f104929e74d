/*
 * Checks what the pane of a stopped session shows: a sentence chosen by the session's kind, a hint
 * naming the key that starts it again, and the bytes that reset the terminal. A pane is built
 * either from a whole Session or from a kind and a resume flag, and is compared by value. The hint
 * comes from the keymap's binding for stopSession, and relabelling rewrites its key text for
 * another keyboard layout without touching the rest.
 */
#include "LumvaneCore/Panes/StoppedPane.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

// Has no bindings, so a pane built with it finds no key to hint at.
const Keymap unbound({}, {});

TEST(StoppedPaneTests, SaysWhatStartingAgainDoesByKind) {
    constexpr std::string_view shell = "Its shell has ended. A new one starts in the same folder.";
    constexpr std::string_view resumed = "The conversation is kept, and resumes where it left off.";
    constexpr std::string_view restarted = "Its process has ended. It starts again in the same folder.";
    struct Case {
        SessionKind kind;
        // For a vorel session only the presence of this value counts: an empty string still
        // resumes, and only nullopt restarts.
        std::optional<std::string> vorelSession;
        std::string_view sentence;
    };
    const Case cases[] = {
        {SessionKind::terminal, std::nullopt, shell},      {SessionKind::claude, std::nullopt, resumed},
        {SessionKind::codex, std::nullopt, restarted},     {SessionKind::fx, std::nullopt, restarted},
        {SessionKind::vorel, "v-1", resumed},              {SessionKind::vorel, "", resumed},
        {SessionKind::vorel, std::nullopt, restarted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.kind)) + " " + c.vorelSession.value_or("(none)"));
        Session session(Uuid::random(), c.kind, "/tmp", std::nullopt, true);
        session.vorelSession = c.vorelSession;
        const StoppedPane pane(session, Keymap::standard(), KeyLabels::ansi());
        EXPECT_EQ(pane.heading, "Session stopped");
        EXPECT_EQ(pane.sentence, c.sentence);
    }
    // Only a vorel session looks at whether it resumes.
    EXPECT_EQ(StoppedPane(SessionKind::codex, true, unbound, KeyLabels::ansi()).sentence, restarted);
}

TEST(StoppedPaneTests, HintsAtTheKeyThatStopsAndStartsSessions) {
    const auto key = Keymap::standard()[Action::stopSession];
    // Ends the test when the key is missing, as it is dereferenced below.
    ASSERT_TRUE(key);
    const StoppedPane pane(SessionKind::terminal, false, Keymap::standard(), KeyLabels::ansi());
    EXPECT_EQ(pane.startKey, key);
    EXPECT_EQ(pane.start, (EmptyPane::Start{KeyLabels::ansi().text(*key), "Start session"}));
    EXPECT_EQ(pane.start->keys, "⌘.");

    const StoppedPane keyless(SessionKind::terminal, false, unbound, KeyLabels::ansi());
    EXPECT_EQ(keyless.start, std::nullopt);
    EXPECT_EQ(keyless.startKey, std::nullopt);
    // Without a key there is nothing to write a hint from, so relabelling leaves the pane equal.
    EXPECT_EQ(keyless.relabelled(KeyLabels::ansi()), keyless);
}

TEST(StoppedPaneTests, RelabellingChangesOnlyTheShownKeys) {
    // Puts a colon on the period key, so the same shortcut reads ⌘: here.
    const KeyLabels other({{PhysicalKey::period, ":"}}, {});
    const StoppedPane pane(SessionKind::claude, false, Keymap::standard(), KeyLabels::ansi());
    const StoppedPane relabelled = pane.relabelled(other);
    EXPECT_EQ(relabelled.start->keys, "⌘:");
    EXPECT_EQ(relabelled.start->title, pane.start->title);
    EXPECT_EQ(relabelled.heading, pane.heading);
    EXPECT_EQ(relabelled.sentence, pane.sentence);
    EXPECT_EQ(relabelled.startKey, pane.startKey);
    EXPECT_EQ(relabelled, pane.relabelled(other));
    EXPECT_EQ(std::hash<StoppedPane>{}(relabelled), std::hash<StoppedPane>{}(pane.relabelled(other)));
    // Going back restores the first pane, so the text is made from the stored key and not from the
    // text shown before.
    EXPECT_EQ(relabelled.relabelled(KeyLabels::ansi()), pane);

    // A cleared hint comes back naming what the key does in a stopped pane.
    StoppedPane cleared = pane;
    // Leaves startKey set, which is what the hint is rebuilt from.
    cleared.start.reset();
    EXPECT_EQ(cleared.relabelled(other).start, (EmptyPane::Start{"⌘:", "Start session"}));
}

TEST(StoppedPaneTests, ResetIsAFullResetThenTheCursorShown) {
    // The explicit length makes the comparison cover exactly 8 bytes.
    EXPECT_EQ(StoppedPane::reset, std::string_view("\x1b\x63\x1b\x5b\x3f\x32\x35\x68", 8));
}

} // namespace
} // namespace lumvane
