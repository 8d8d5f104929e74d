/*
 * Checks two halves of the command palette: turning workspaces and session lists into entries, and
 * resolving a chosen destination against the state at that moment. The fixture owns a small world
 * of projects, rows and panes, and its two helpers pass the current values of those members to
 * CommandDestinations on each call. A test can therefore change a member first and then call a
 * helper to see the effect. Entries are compared as reduced, printable rows, with destinations
 * checked separately by index.
 */
#include "LumvaneCore/Commands/CommandDestinations.h"

#include <gtest/gtest.h>

#include "Support/SessionListBuilders.h"

namespace lumvane {
namespace {

using testing::down;
using testing::group;
using testing::id;
using testing::pane;
using testing::right;
using testing::tree;

using Arrival = CommandDestinations::Arrival;
using Destination = CommandPalette::Destination;
using LineID = SessionList::Line::ID;

// These IDs have to agree with what the builders produce: group(2, ...) must carry p2, and tree(1,
// ...) must carry id(201), or the workspaces would hold projects that the session lists don't
// contain.
const Uuid work = id(51), unnamed = id(52), home = id(53);
const Uuid p1 = id(101), p2 = id(102), p3 = id(103), p4 = id(104);
const LineID joinedRowLine = LineID::joined(id(201));

// Holds the parts of an entry that differ between destinations. The defaults let an expected row
// spell out just its title, subtitle and whatever is unusual about it.
struct Shown {
    std::string title;
    std::string subtitle;
    std::optional<Action> accelerator = std::nullopt;
    std::optional<std::string> reason = std::nullopt;
    bool isWaiting = false;
    friend bool operator==(const Shown&, const Shown&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Shown. Without it, a failed comparison would print raw bytes instead of readable rows.
void PrintTo(const Shown& shown, std::ostream* out) {
    *out << shown.title << " | " << shown.subtitle << " | " << (shown.accelerator ? title(*shown.accelerator) : "-")
         << " | " << shown.reason.value_or("-") << (shown.isWaiting ? " | waiting" : "");
}

// Reduces entries to comparable rows in their original order, and checks on the way the fields
// that must be the same for every destination entry. An absent subtitle becomes an empty string,
// so the two can't be told apart in the result.
std::vector<Shown> shown(const std::vector<CommandPalette::Entry>& entries) {
    std::vector<Shown> all;
    for (const auto& entry : entries) {
        EXPECT_FALSE(entry.action.has_value());
        EXPECT_TRUE(entry.keywords.empty());
        EXPECT_FALSE(entry.leads);
        all.push_back({entry.title, entry.subtitle.value_or(""), entry.accelerator, entry.reason, entry.isWaiting});
    }
    return all;
}

// P1: s1, s2; P2: a joined row of s3, s4, s5 (focus s4), then s6 in its own window; P3, which no
// workspace holds: s7, and s9 in its own window; P4: s8. Work holds P1 and P2, the unnamed second
// workspace (current) P2 and P4, Home P4; the palette was opened in Work.
class CommandDestinationsTests : public ::testing::Test {
protected:
    // The last argument makes s4 the focused pane, which is where arriving at the whole row must
    // lead. Declared before the two lists because members are initialised in declaration order and
    // both lists read it.
    JoinedRows joined{{tree(1, right(0.5, pane(3), down(0.5, pane(4), pane(5))), 4)}};
    // Covers all projects, including P3, while main below holds just the projects of the current
    // workspace. Row numbers and session keys for that workspace count through main: the joined
    // row is 1, s6 is 2 and s8 is 3.
    SessionList list{{group(1, {1, 2}), group(2, {3, 4, 5, 6}), group(3, {7, 9}), group(4, {8})}, nullptr, nullptr, joined};
    SessionList main{{group(2, {3, 4, 5, 6}), group(4, {8})}, nullptr, nullptr, joined};
    // The order matters as much as the content: the unnamed workspace is second, so it is shown as
    // "Workspace 2", and Home is third, so it gets selectWorkspace3. The last argument makes the
    // unnamed one current.
    WorkspaceList workspaces = *WorkspaceList::restoring(
        {Workspace(work, "Work", {p1, p2}), Workspace(unnamed, "", {p2, p4}), Workspace(home, "Home", {p4})}, unnamed);
    // One detached session belongs to a held project (s6) and the other to an unheld one (s9),
    // since having its own window is what makes s9 reachable at all.
    std::unordered_set<Uuid> detached{id(6), id(9)};

    // Marks s4, the second pane of P2's joined row. Only list is changed, so the waiting state
    // expected on both the row and the pane has to be read from there and not from main.
    void SetUp() override { list.groups[1].lines[0].rows[1].isWaiting = true; }

    // With no set given, accelerators aren't restricted. A set keeps the accelerators it contains
    // and drops the others, without removing entries.
    std::vector<CommandPalette::Entry> entries(const std::optional<std::unordered_set<Action>>& offered = std::nullopt) {
        return CommandDestinations::entries(workspaces, list, main, work, detached, offered, Keymap::standard());
    }
    std::optional<Arrival> arrival(const Destination& destination, const Uuid& captured = work) {
        return CommandDestinations::arrival(destination, workspaces, list, captured, detached);
    }
};

TEST_F(CommandDestinationsTests, ProjectsRowsPanesUnheldSessionsThenWorkspaces) {
    // The current workspace's projects come first, then those of the others. A project is repeated
    // for each workspace that holds it, but its sessions are listed once: P2 appears again under
    // Work and P4 under Home, both without rows. t7 has a reason because neither a workspace nor a
    // window of its own can show it, while t9 has its own window.
    const std::vector<Shown> expected{
        {"P2", "Project · Workspace 2 · main window"},
        {"t3 · t4 · t5", "Row 1 · P2 · Work, Workspace 2", Action::selectSession1, std::nullopt, true},
        {"t3", "Session · Row 1 · Pane 1 · P2 · Work, Workspace 2"},
        {"t4", "Session · Row 1 · Pane 2 · P2 · Work, Workspace 2", std::nullopt, std::nullopt, true},
        {"t5", "Session · Row 1 · Pane 3 · P2 · Work, Workspace 2"},
        {"t6", "Row / session 2 · P2 · Work, Workspace 2 · own window", Action::selectSession2},
        {"P4", "Project · Workspace 2 · main window"},
        {"t8", "Row / session 3 · P4 · Workspace 2, Home", Action::selectSession3},
        {"P1", "Project · Work · main window"},
        {"t1", "Row / session 1 · P1 · Work"}, // numbered in Work, where the palette was opened
        {"t2", "Row / session 2 · P1 · Work"},
        {"P2", "Project · Work · main window"},
        {"P4", "Project · Home · main window"},
        {"t7", "Session · P3 · No workspace", std::nullopt, "No workspace contains this session."},
        {"t9", "Session · P3 · own window"},
        {"Workspace 2", "Current workspace"},
        {"Work", "Workspace · main window", Action::selectWorkspace1},
        {"Home", "Workspace · main window", Action::selectWorkspace3},
    };
    // The full entries are kept because Shown leaves out destination and session, which are
    // checked by index below.
    const auto made = entries();
    EXPECT_EQ(shown(made), expected);
    ASSERT_EQ(made.size(), expected.size());
    EXPECT_EQ(made[0].destination, Destination::project(unnamed, p2));
    // A joined row stands for three sessions, so it is addressed by its line and names no single
    // session; its pane entries do.
    EXPECT_EQ(made[1].destination, Destination::row(joinedRowLine));
    EXPECT_EQ(made[1].session, std::nullopt);
    EXPECT_EQ(made[2].destination, Destination::pane(id(3)));
    EXPECT_EQ(made[2].session, id(3));
    EXPECT_EQ(made[13].destination, Destination::pane(id(7)));
    EXPECT_EQ(made[17].destination, Destination::workspace(home));

    // Index 5 is t6 and index 16 is Work, whose actions are not in the set, so they lose their
    // keys but keep their places.
    const auto limited = entries(std::unordered_set<Action>{Action::selectSession1, Action::selectWorkspace3});
    EXPECT_EQ(limited[5].accelerator, std::nullopt);
    EXPECT_EQ(limited[1].accelerator, Action::selectSession1);
    EXPECT_EQ(limited[16].accelerator, std::nullopt);
    EXPECT_EQ(limited[17].accelerator, Action::selectWorkspace3);
}

TEST_F(CommandDestinationsTests, RowsPastTheNinthHaveNoKey) {
    std::vector<std::uint8_t> many;
    for (std::uint8_t number = 1; number <= 12; ++number) many.push_back(number);
    // Replaces the fixture's state with one project of twelve sessions. main has to be copied
    // after this assignment, as the single workspace is also the current one.
    list = SessionList({group(1, many)}, nullptr, nullptr, {});
    main = list;
    workspaces = *WorkspaceList::restoring({Workspace(work, "Work", {p1})}, work);
    const auto made = entries();
    // One project, twelve rows and one workspace make 14 entries, so index 9 is the ninth row and
    // index 12 the twelfth.
    ASSERT_EQ(made.size(), 14u);
    EXPECT_EQ(made[9].accelerator, Action::selectSession9);
    EXPECT_EQ(made[12].accelerator, std::nullopt);
    EXPECT_EQ(made[12].subtitle, "Row / session 12 · P1 · Work");
}

TEST_F(CommandDestinationsTests, SettingsPagesLeadOnlyFromTheSettingsWindow) {
    const auto outside = CommandDestinations::settingsEntries(false);
    const auto inside = CommandDestinations::settingsEntries(true);
    ASSERT_EQ(outside.size(), 3u);
    const std::vector<std::pair<std::string, std::vector<std::string>>> pages{
        {"Appearance settings", {"font", "text size", "interface scale", "scale", "reset"}},
        {"Notification settings", {"banners"}},
        {"Update settings", {"automatic", "version"}},
    };
    for (std::size_t index = 0; index < pages.size(); ++index) {
        EXPECT_EQ(outside[index].title, pages[index].first);
        EXPECT_EQ(outside[index].keywords, pages[index].second);
        EXPECT_EQ(outside[index].subtitle, "Settings");
        EXPECT_FALSE(outside[index].leads);
        EXPECT_TRUE(inside[index].leads);
        // Clearing leads on a copy shows that it is the one field in which the two variants
        // differ.
        auto same = inside[index];
        same.leads = false;
        EXPECT_EQ(same, outside[index]);
    }
    EXPECT_EQ(outside[2].destination, Destination::settings(SettingsWalk::Section::updates));
}

TEST_F(CommandDestinationsTests, EveryArrivalIsJudgedAgainstTheStateOfTheMoment) {
    struct Case {
        const char* name;
        Destination destination;
        Uuid captured;
        std::optional<Arrival> expected;
    };
    // P2 is held by both Work and the current unnamed workspace, so the joined row shows that the
    // current one wins over the captured one. s3 no longer has a line of its own, so its old row
    // ID leads nowhere. A session in its own window arrives without a workspace, whether or not
    // its project is held.
    const Case cases[] = {
        {"the current workspace", Destination::workspace(unnamed), work, Arrival::currentWorkspace()},
        {"another workspace", Destination::workspace(home), work, Arrival::workspace(home)},
        {"a deleted workspace", Destination::workspace(id(59)), work, std::nullopt},
        {"a project where it is held", Destination::project(work, p1), work, Arrival::project(work, p1)},
        {"a project no longer there", Destination::project(home, p1), work, std::nullopt},
        {"a project without sessions' group", Destination::project(work, id(150)), work, std::nullopt},
        {"a joined row arrives at its focus", Destination::row(joinedRowLine), work, Arrival::session(unnamed, id(4))},
        {"a row since joined", Destination::row(LineID::session(id(3))), work, std::nullopt},
        {"a row of a project not current", Destination::row(LineID::session(id(1))), home, Arrival::session(work, id(1))},
        {"a pane in its own window", Destination::pane(id(6)), work, Arrival::session(std::nullopt, id(6))},
        {"an unheld pane in its own window", Destination::pane(id(9)), work, Arrival::session(std::nullopt, id(9))},
        {"a pane no workspace holds", Destination::pane(id(7)), work, std::nullopt},
        {"a session that is gone", Destination::pane(id(99)), work, std::nullopt},
        {"a settings page", Destination::settings(SettingsWalk::Section::notifications), work,
         Arrival::settings(SettingsWalk::Section::notifications)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(arrival(c.destination, c.captured), c.expected);
    }
    // P4 is held by the second and third workspaces while the first is current.
    ASSERT_TRUE(workspaces.select(work));
    // The current workspace doesn't hold P4, so the captured one decides if it does. Captured in
    // Home, the arrival is Home; captured in Work, which lacks P4 too, it is the first holder in
    // order, the unnamed one.
    EXPECT_EQ(arrival(Destination::pane(id(8)), home), Arrival::session(home, id(8)));
    EXPECT_EQ(arrival(Destination::pane(id(8)), work), Arrival::session(unnamed, id(8)));
    EXPECT_EQ(arrival(Destination::workspace(work)), Arrival::currentWorkspace());
}

} // namespace
} // namespace lumvane
