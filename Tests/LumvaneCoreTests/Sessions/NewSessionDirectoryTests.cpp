/*
 * Checks which folder a new session takes from the sidebar selection: a selected project gives its
 * directory, a selected session its own, and no selection or an unknown id gives nothing. The
 * lookup runs over the grouped projects passed in, so an id missing from that list finds nothing.
 */
#include "LumvaneCore/Sessions/NewSessionDirectory.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(NewSessionDirectoryTests, StartsInTheFolderOfWhatTheSelectionStandsOn) {
    const Project outer(Uuid::random(), "/work", "work", Project::defaultIcon, Project::defaultColour);
    const Project inner(Uuid::random(), "/work/app", "app", Project::defaultIcon, Project::defaultColour);
    // The remembered shell folder is /tmp, yet the table expects /work/app/src: only the session's
    // directory counts here.
    Session moved(Uuid::random(), SessionKind::terminal, "/work/app/src", std::nullopt, false, std::nullopt,
                  std::nullopt, "/tmp");
    const Session plain(Uuid::random(), SessionKind::claude, "/work/notes");
    const std::vector<ProjectSessions> projects{ProjectSessions(outer, {plain}), ProjectSessions(inner, {moved})};

    struct Case { std::optional<SidebarSelection> selection; std::optional<std::string> directory; };
    // The last row looks for a session under a project's id and must find nothing, so the two
    // sorts of id stay apart.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {SidebarSelection::project(inner.id), "/work/app"},
        {SidebarSelection::project(Uuid::random()), std::nullopt},
        {SidebarSelection::session(moved.id), "/work/app/src"},
        {SidebarSelection::session(plain.id), "/work/notes"},
        {SidebarSelection::session(Uuid::random()), std::nullopt},
        {SidebarSelection::session(inner.id), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory.value_or("none"));
        EXPECT_EQ(NewSessionDirectory::directory(c.selection, projects), c.directory);
    }
    EXPECT_EQ(NewSessionDirectory::directory(SidebarSelection::project(inner.id), {}), std::nullopt);
}

} // namespace
} // namespace lumvane
