/*
 * Checks the record made when a session's id is copied: the short piece of the id, the names used
 * in the message and the spoken text, and whether the record still fits the current selection.
 */
#include "LumvaneCore/Sessions/SessionIDCopy.h"

#include <gtest/gtest.h>

#include "LumvaneCore/Foundation/UnicodeText.h"

namespace lumvane {
namespace {

TEST(SessionIDCopyTests, TakesTheFirstEightCharactersOfTheCopyableID) {
    const Session claude(Uuid::random(), SessionKind::claude, "/src", "Fix the build");
    struct Case {
        Session session;
        std::string prefix;
    };
    // A claude session uses its own id in lower case, a vorel session the separate id it was
    // given, if there is one. Terminal and codex sessions give an empty prefix here. An id shorter
    // than eight is taken whole. The accented case shows that characters are counted and not
    // bytes: eight of them take 16 bytes in UTF-8.
    const Case cases[] = {
        {claude, UnicodeText::lowercased(claude.idText()).substr(0, 8)},
        {Session(Uuid::random(), SessionKind::terminal, "/src"), ""},
        {Session(Uuid::random(), SessionKind::codex, "/src"), ""},
        {Session(Uuid::random(), SessionKind::vorel, "/src", std::nullopt, false, "ab12cd34ef56"), "ab12cd34"},
        {Session(Uuid::random(), SessionKind::vorel, "/src", std::nullopt, false, "short"), "short"},
        {Session(Uuid::random(), SessionKind::vorel, "/src", std::nullopt, false, "ééééééééé"), "éééééééé"},
        {Session(Uuid::random(), SessionKind::vorel, "/src"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.session.idText());
        EXPECT_EQ(SessionIDCopy(c.session, "lumvane").idPrefix, c.prefix);
    }
}

TEST(SessionIDCopyTests, NamesTheSessionInItsProject) {
    const Session session(Uuid::random(), SessionKind::claude, "/src", "Fix the build");
    const SessionIDCopy copy(session, "lumvane");
    EXPECT_EQ(copy.session, session.id);
    EXPECT_EQ(copy.name(), "lumvane / Fix the build");
    EXPECT_EQ(copy.announcement(), "Session ID copied for Fix the build in lumvane");
    EXPECT_EQ(SessionIDCopy::words, "Session ID copied");
}

TEST(SessionIDCopyTests, SurvivesOnlyWhileItsOwnSessionIsSelected) {
    const Session session(Uuid::random(), SessionKind::claude, "/src");
    const SessionIDCopy copy(session, "lumvane");
    EXPECT_TRUE(copy.survives(SidebarSelection::session(session.id)));
    EXPECT_FALSE(copy.survives(std::nullopt));
    EXPECT_FALSE(copy.survives(SidebarSelection::session(Uuid::random())));
    // The same id selected as a project doesn't count, so the kind of selection is compared along
    // with the id.
    EXPECT_FALSE(copy.survives(SidebarSelection::project(session.id)));
}

} // namespace
} // namespace lumvane
