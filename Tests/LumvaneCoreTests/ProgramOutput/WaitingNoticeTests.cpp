/*
 * Covers a waiting banner from its wording to the decision to show it. The first tests turn a
 * session's attention into an edge, a sentence and a name, and pick the workspace to show. The
 * later ones drive two small state holders: PermissionReads, which keeps the newest answer when
 * reads finish out of order, and Ledger, which issues a numbered ticket per session and later
 * admits or drops it. Times are passed in by hand, so the ten-second window is tested to the
 * nanosecond without sleeping.
 */
#include "LumvaneCore/ProgramOutput/WaitingNotice.h"

#include <gtest/gtest.h>

#include "LumvaneCore/Sessions/Session.h"
#include "LumvaneCore/Sessions/WorkspaceList.h"

namespace lumvane {
namespace {

using Ledger = WaitingNotice::Ledger;
using Attention = StatusRecords::Attention;
using namespace std::chrono_literals;

// A fixed origin instead of a clock reading; the ledger tests use offsets from it, so their
// results do not depend on how fast they run.
const Ledger::Clock::time_point start{};

TEST(WaitingNoticeTests, WordsTheBannerByWhyTheSessionWaits) {
    using Edge = WaitingNotice::Edge;
    using Blocker = ProgramStatus::Blocker;
    struct Case {
        Attention attention;
        std::optional<Edge> edge;
        std::string body;
    };
    // The last two rows have no edge: a block without a known blocker and a plain notice both fall
    // back to the general sentence, so sentence has to accept an empty edge.
    const Case cases[] = {
        {Attention::blocked(Blocker::permission), Edge::permission, "Needs your permission."},
        {Attention::blocked(Blocker::question), Edge::question, "Has a question for you."},
        {Attention::blocked(Blocker::auth), Edge::auth, "Needs you to sign in."},
        {Attention::done(), Edge::finished, "Finished."},
        {Attention::error(), Edge::failed, "Stopped with an error."},
        {Attention::blocked(std::nullopt), std::nullopt, "Waiting for you."},
        {Attention::notice(), std::nullopt, "Waiting for you."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(WaitingNotice::edge(c.attention), c.edge);
        EXPECT_EQ(WaitingNotice::sentence(c.edge), c.body);
    }
}

TEST(WaitingNoticeTests, NamesPlainSessionsByKindAndAgentsByTitle) {
    struct Case {
        SessionKind kind;
        std::string name;
    };
    const Case cases[] = {{SessionKind::terminal, "Terminal"}, {SessionKind::codex, "Codex"},
                          {SessionKind::fx, "fx"},             {SessionKind::claude, "Fix the build"},
                          {SessionKind::vorel, "Fix the build"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.kind));
        // The title is the same for each kind, so a differing name can come from the kind alone:
        // terminal, codex and fx ignore the title, claude and vorel show it.
        Session session(Uuid::random(), c.kind, "/src", "Fix the build");
        EXPECT_EQ(WaitingNotice::name(session), c.name);
        EXPECT_EQ(WaitingNotice::words(WaitingNotice::Edge::question, session, "lumvane"),
                  (WaitingNotice::Words{"lumvane", c.name, "Has a question for you."}));
    }
}

TEST(WaitingNoticeTests, PostsUnlessThePersonIsLookingAtTheSession) {
    // The four calls are the full truth table: a banner is held back when both conditions are
    // true, and one of them alone is not enough.
    EXPECT_FALSE(WaitingNotice::shouldPost(true, true));
    EXPECT_TRUE(WaitingNotice::shouldPost(true, false));
    EXPECT_TRUE(WaitingNotice::shouldPost(false, true));
    EXPECT_TRUE(WaitingNotice::shouldPost(false, false));
}

TEST(WaitingNoticeTests, SettingsNotesForTheDesktop) {
    using Permission = WaitingNotice::Permission;
    const std::string refused = "The desktop is not showing Lumvane's banners. Allow them in its notification settings.";
    EXPECT_EQ(WaitingNotice::note(Permission::allowed, true), std::nullopt);
    // The second argument matters just while the desktop has not been asked: true gives the hint,
    // false gives no note. A refusal is reported with either value.
    EXPECT_EQ(WaitingNotice::note(Permission::notAsked, true), "The desktop may ask the first time a session waits.");
    EXPECT_EQ(WaitingNotice::note(Permission::notAsked, false), std::nullopt);
    EXPECT_EQ(WaitingNotice::note(Permission::refused, true), refused);
    EXPECT_EQ(WaitingNotice::note(Permission::refused, false), refused);
    EXPECT_EQ(WaitingNotice::eitherWay("⌃⌘↓"), "Dots in the list and ⌃⌘↓ work either way.");
    // With an empty shortcut the joining "and" has to go too, or the sentence would have a gap in
    // it.
    EXPECT_EQ(WaitingNotice::eitherWay(""), "Dots in the list work either way.");
}

TEST(WaitingNoticeTests, ShowsTheCurrentWorkspaceWhenItHoldsTheProjectElseTheFirstThatDoes) {
    const Uuid shared = Uuid::random(), later = Uuid::random(), nowhere = Uuid::random();
    // After the setup, One holds shared, Two holds shared and later, and Three holds later. Adding
    // a workspace also makes it the current one, which the assertion on currentID confirms before
    // the lookups rely on it.
    WorkspaceList workspaces(Workspace(Uuid::random(), "One", {shared}));
    const Uuid second = workspaces.add("Two").id;
    const Uuid third = workspaces.add("Three").id;
    ASSERT_TRUE(workspaces.addProject(shared, second));
    ASSERT_TRUE(workspaces.addProject(later, second));
    ASSERT_TRUE(workspaces.addProject(later, third));
    ASSERT_EQ(workspaces.currentID(), third);
    // Three is current but does not hold shared, so the search falls back to list order and finds
    // One ahead of Two.
    EXPECT_EQ(WaitingNotice::workspace(shared, workspaces), workspaces.workspaces()[0].id);
    // Two comes first in the list and holds later as well, but the current workspace takes
    // precedence over list order.
    EXPECT_EQ(WaitingNotice::workspace(later, workspaces), third);
    ASSERT_TRUE(workspaces.select(second));
    EXPECT_EQ(WaitingNotice::workspace(shared, workspaces), second);
    EXPECT_EQ(WaitingNotice::workspace(nowhere, workspaces), std::nullopt);
}

TEST(WaitingNoticeTests, TheNewestPermissionReadWins) {
    using Permission = WaitingNotice::Permission;
    WaitingNotice::PermissionReads reads;
    const auto first = reads.begin();
    const auto second = reads.begin();
    EXPECT_EQ(second, 2u);
    // The result says whether latest changed, not whether the read counted. Read 2 answers first,
    // so read 1 arrives stale and its "allowed" must not replace the newer refusal.
    EXPECT_TRUE(reads.answered(second, Permission::refused));
    EXPECT_FALSE(reads.answered(first, Permission::allowed));
    EXPECT_EQ(reads.latest, Permission::refused);
    // A newer read with the same answer changes nothing, and none is an answer like any other.
    EXPECT_FALSE(reads.answered(reads.begin(), Permission::refused));
    EXPECT_TRUE(reads.answered(reads.begin(), std::nullopt));
    EXPECT_EQ(reads.latest, std::nullopt);
    EXPECT_FALSE(reads.answered(reads.begin(), std::nullopt));
    // Five reads were begun and the last one changed nothing, yet taken has caught up with issued:
    // a newer read is recorded even if its answer is the same.
    EXPECT_EQ(reads.taken, reads.issued);
}

TEST(WaitingNoticeTests, AdmitsThreeBannersInAnyTenSecondsAndDropsTheRest) {
    Ledger ledger;
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random(), d = Uuid::random();
    EXPECT_TRUE(ledger.admit(ledger.issue(a), start));
    EXPECT_TRUE(ledger.admit(ledger.issue(b), start + 300ms));
    EXPECT_TRUE(ledger.admit(ledger.issue(c), start + 600ms));
    const auto fourth = ledger.issue(d);
    EXPECT_FALSE(ledger.admit(fourth, start + 900ms));
    // Dropped, not delayed: the ticket is gone and cannot be admitted later.
    EXPECT_FALSE(ledger.isCurrent(fourth));
    // A minute later the window is empty, so this refusal can come only from the spent ticket and
    // not from the limit.
    EXPECT_FALSE(ledger.admit(fourth, start + 60s));
    // Ten seconds after the first post there is room again; a post exactly 10.0 s old no longer counts.
    EXPECT_FALSE(ledger.admit(ledger.issue(d), start + 10s - 1ns));
    EXPECT_TRUE(ledger.admit(ledger.issue(d), start + 10s));
    // Admitting at 10 s pushed out the post made at 0 s, which leaves those at 0.3 s, 0.6 s and 10
    // s.
    EXPECT_EQ(ledger.posts.size(), 3u);
}

TEST(WaitingNoticeTests, AdmitsOneBannerPerSessionInTheWindow) {
    Ledger ledger;
    const Uuid a = Uuid::random();
    EXPECT_TRUE(ledger.admit(ledger.issue(a), start));
    // The window has room for two more posts, so it is the session's own earlier post that refuses
    // this one. The refused try does not restart the wait: the next is admitted 10 s after the
    // first post, not 10 s after this attempt.
    EXPECT_FALSE(ledger.admit(ledger.issue(a), start + 5s));
    EXPECT_TRUE(ledger.admit(ledger.issue(a), start + 10s));
}

TEST(WaitingNoticeTests, StaleAndBannerlessTicketsAreNeverAdmitted) {
    Ledger ledger;
    const Uuid a = Uuid::random(), b = Uuid::random();
    // Issuing a second ticket for the same session replaces the first, so one ticket per session
    // is current.
    const auto stale = ledger.issue(a);
    const auto fresh = ledger.issue(a);
    // The copy shows that a stale ticket is refused without leaving a trace: no post is recorded
    // and the fresh ticket stays current.
    const Ledger before = ledger;
    EXPECT_FALSE(ledger.admit(stale, start));
    EXPECT_EQ(ledger, before);
    EXPECT_TRUE(ledger.isCurrent(fresh));

    const auto early = ledger.issue(b);
    // Switching banners off cancels the outstanding tickets of both sessions. Switching them on
    // again revives none, not even the ticket issued while they were off, so a wait from that time
    // cannot bring up a late banner.
    ledger.setBanners(false);
    EXPECT_FALSE(ledger.isCurrent(early));
    EXPECT_FALSE(ledger.isCurrent(fresh));
    const auto whileOff = ledger.issue(b);
    EXPECT_FALSE(ledger.admit(whileOff, start));
    ledger.setBanners(true);
    EXPECT_FALSE(ledger.admit(whileOff, start));
    EXPECT_TRUE(ledger.posts.empty());

    const auto withdrawn = ledger.issue(b);
    ledger.withdraw(b);
    EXPECT_FALSE(ledger.admit(withdrawn, start));
    // Numbers keep rising after a withdrawal. If they started again, a withdrawn ticket could
    // match a newer one for the same session and be admitted in its place.
    EXPECT_GT(ledger.issue(b).number, withdrawn.number);
}

} // namespace
} // namespace lumvane
