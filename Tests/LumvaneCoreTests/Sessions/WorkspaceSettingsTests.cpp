/*
 * Checks how a workspace's project, running and shared counts become texts, offered fields and a
 * focus. The holding helper builds a workspace of a given size and settings wraps it with the
 * counts, so a case is just a few numbers. The tests then read the texts, step the focus, or hand
 * a freshly built model to reconsidered, which joins the new counts to the name already typed. The
 * rules are linked: a running session takes the remove field away, and that decides where the
 * focus may rest.
 */
#include "LumvaneCore/Sessions/WorkspaceSettings.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

using Field = WorkspaceSettings::Field;

// The ids are random, so the projects differ from each other; the tests depend on how many there
// are, not on which.
Workspace holding(std::size_t projects, std::string name = "Work") {
    std::vector<Uuid> ids;
    for (std::size_t index = 0; index < projects; ++index)
        ids.push_back(Uuid::random());
    return Workspace(Uuid::random(), std::move(name), std::move(ids));
}

WorkspaceSettings settings(std::size_t projects, std::size_t running, bool only = false, std::size_t shared = 0) {
    // The title equals the default name from holding, so a fresh model has nothing changed.
    return WorkspaceSettings(holding(projects), "Work", running, only, shared);
}

TEST(WorkspaceSettingsTests, SummarisesProjectsAndRunningSessions) {
    struct Case {
        std::size_t projects;
        std::size_t running;
        std::string summary;
    };
    const Case cases[] = {{0, 0, "No projects · nothing running"},
                          {1, 1, "1 project · 1 session running"},
                          {3, 12, "3 projects · 12 sessions running"}};
    for (const auto& c : cases)
        EXPECT_EQ(settings(c.projects, c.running).summary(), c.summary);
}

TEST(WorkspaceSettingsTests, NotesWhatRemovalDoesOrWhyItCannot) {
    struct Case {
        std::size_t projects;
        std::size_t running;
        std::size_t shared;
        std::optional<std::string> note;
    };
    // Running sessions outrank the rest: with 3 running, the 2 shared projects go unmentioned.
    // With nothing running, the shared count is weighed against the projects: 3 of 3 stay, 0 of 3
    // all go, 1 of 3 is named as an exception, and no projects give no note.
    const Case cases[] = {
        {2, 1, 0, "1 session is still running here. Close it with ⌘W."},
        {2, 3, 2, "3 sessions are still running here. Close them with ⌘W."},
        {0, 0, 0, std::nullopt},
        {1, 0, 1, "Its 1 project is in another workspace too, and stays there. No folder is deleted."},
        {3, 0, 3, "Its 3 projects are all in another workspace too, and stay there. No folder is deleted."},
        {1, 0, 0, "Its 1 project goes with it. No folder is deleted."},
        {3, 0, 0, "Its 3 projects go with it. No folder is deleted."},
        {3, 0, 1, "Its 3 projects go with it, except the 1 another workspace also has. No folder is deleted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.projects << " projects, " << c.running << " running, " << c.shared
                                        << " shared");
        EXPECT_EQ(settings(c.projects, c.running, false, c.shared).removalNote(Keymap::standard(), KeyLabels::ansi()),
                  c.note);
    }
    // The chord is the one the key map and the layout show.
    const KeyLabels azerty({{PhysicalKey::w, "z"}}, {});
    // The shortcut is tied to the physical key w, and this layout prints z there, so the text
    // shows ⌘Z.
    EXPECT_EQ(settings(2, 1).removalNote(Keymap::standard(), azerty),
              "1 session is still running here. Close it with ⌘Z.");
    // An empty key map has no chord to show, so the sentence ends without one.
    EXPECT_EQ(settings(2, 1).removalNote(Keymap({}, {}), KeyLabels::ansi()),
              "1 session is still running here. Close it.");
}

TEST(WorkspaceSettingsTests, OffersRemovalOnlyBesideOtherWorkspacesAndWithNothingRunning) {
    struct Case {
        bool only;
        std::size_t running;
        bool offered;
        bool canRemove;
        std::vector<Field> fields;
    };
    // Offered and possible are separate answers: with a session running, removal is still offered,
    // but remove is not among the fields.
    const Case cases[] = {{true, 0, false, false, {Field::name}},
                          {false, 1, true, false, {Field::name}},
                          {false, 0, true, true, {Field::name, Field::remove}}};
    for (const auto& c : cases) {
        auto model = settings(1, c.running, c.only);
        EXPECT_EQ(model.isRemovalOffered(), c.offered);
        EXPECT_EQ(model.canRemove(), c.canRemove);
        EXPECT_EQ(model.fields(), c.fields);
        model.move(1);
        EXPECT_EQ(model.field, c.fields.back());
        model.move(1);
        EXPECT_EQ(model.field, c.fields.back()) << "no wrap-around";
        // From remove, a step of -5 is dropped whole; clamping it to the range would land on name.
        model.move(-5);
        EXPECT_EQ(model.field, c.fields.back()) << "a step past the start changes nothing";
        model.editName();
        EXPECT_EQ(model.field, Field::name);
    }
}

TEST(WorkspaceSettingsTests, ReconsideringKeepsWhatWasTypedAndAFocusStillOffered) {
    auto open = settings(1, 0);
    open.name = "Typed";
    open.move(1);
    ASSERT_EQ(open.field, Field::remove);

    // A session starts: the removal row goes, and the focus with it.
    const auto started = open.reconsidered(settings(1, 1));
    EXPECT_EQ(started.name, "Typed");
    EXPECT_EQ(started.field, Field::name);
    EXPECT_EQ(started.removalNote(Keymap::standard(), KeyLabels::ansi()),
              "1 session is still running here. Close it with ⌘W.");
    // It ends again: removal comes back, the focus stays on the name.
    const auto ended = started.reconsidered(settings(1, 0));
    EXPECT_EQ(ended.fields(), (std::vector<Field>{Field::name, Field::remove}));
    EXPECT_EQ(ended.field, Field::name);
    EXPECT_EQ(ended.name, "Typed");
}

TEST(WorkspaceSettingsTests, AnUntouchedOrBlankNameIsNoChange) {
    auto named = settings(1, 0);
    EXPECT_FALSE(named.isChanged());
    // White space at the ends is ignored in the comparison, so a blank text counts as no new name
    // and " Work " as the stored one.
    named.name = "  \t\n";
    EXPECT_FALSE(named.isChanged());
    named.name = " Work ";
    EXPECT_FALSE(named.isChanged());
    named.name = "Home";
    EXPECT_TRUE(named.isChanged());

    // An unnamed workspace starts with an empty name and its shown title behind it.
    WorkspaceSettings unnamed(holding(0, ""), "Workspace 2", 0, false, 0);
    EXPECT_EQ(unnamed.name, "");
    EXPECT_EQ(unnamed.placeholder, "Workspace 2");
    EXPECT_FALSE(unnamed.isChanged());
    // The comparison is with the stored empty name, not with the placeholder, so typing the very
    // title on show is still a change.
    unnamed.name = "Workspace 2";
    EXPECT_TRUE(unnamed.isChanged());
}

} // namespace
} // namespace lumvane
