/*
 * Checks the values a renaming field starts with: the name the user gave, and the automatic title
 * shown behind it. The naming is built from a session, a folder and the title settings, and is
 * compared before and after a rename.
 */
#include "LumvaneCore/Sessions/SessionNaming.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

// Fixed values and a path function that returns its input keep the titles independent of the
// machine.
const PromptTitle on{"kim", "desk", "/home/kim", [](std::string_view path) { return std::string(path); }};

TEST(SessionNamingTests, StartsFromTheGivenNameWithTheAutomaticTitleBehind) {
    Session session(Uuid::random(), SessionKind::claude, "/home/kim/src", "Fix the build");
    const SessionNaming unnamed(session, "/home/kim/src", on);
    EXPECT_EQ(unnamed.session, session.id);
    EXPECT_EQ(unnamed.name, "");
    EXPECT_EQ(unnamed.placeholder, "Fix the build");

    // Renaming fills the name but must not leak into the placeholder.
    ASSERT_TRUE(session.rename("Release"));
    const SessionNaming named(session, "/home/kim/src", on);
    EXPECT_EQ(named.name, "Release");
    EXPECT_EQ(named.placeholder, "Fix the build");
    EXPECT_EQ(SessionNaming::note, "Leave empty for the automatic name.");
}

TEST(SessionNamingTests, ReadsATerminalTitleFromTheGivenFolder) {
    const Session session(Uuid::random(), SessionKind::terminal, "/home/kim/src", std::nullopt, false, std::nullopt,
                          std::nullopt, "/home/kim/src/app");
    EXPECT_EQ(SessionNaming(session, "/home/kim/src", on).placeholder,
              session.automaticTitle("/home/kim/src", on, Session::RowNaming::shipped));
    // Only the folder differs here, so unequal placeholders prove that it is used.
    EXPECT_NE(SessionNaming(session, "/home/kim/src", on).placeholder,
              SessionNaming(session, "/home/kim", on).placeholder);
}

} // namespace
} // namespace lumvane
