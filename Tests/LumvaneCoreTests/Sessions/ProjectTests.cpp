/*
 * Checks how a project keeps its folder, which paths count as inside it, and how icon and colour
 * names are read. Coverage compares standardized text, case included, and stops at whole path
 * components.
 */
#include "LumvaneCore/Sessions/Project.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

Project at(const std::string& folder) {
    return Project(Uuid::random(), folder, "p", Project::defaultIcon, Project::defaultColour);
}

TEST(ProjectTests, CoversItsFolderAndWhatLiesInsideByPlainText) {
    struct Case { std::string folder; std::string path; bool covers; };
    // Both sides are standardized first, so /a/b/c/../ becomes /a/b and is covered.
    // /work/application shares its opening letters with /work/app but lies beside it.
    const Case cases[] = {
        {"/work/app", "/work/app", true},     {"/work/app", "/work/app/src", true},
        {"/work/app", "/work/application", false}, {"/work/app", "/work", false},
        {"/a/b", "/a/bc", false},             {"/a/b", "/a/./b/", true},
        {"/a/b/", "/a/b", true},              {"/a/b", "/a/b/c/../", true},
        {"/", "/", true},                     {"/", "/anything/below", true},
        {"/a/b", "/A/B", false},              {"/a/b", ".", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder + " over " + c.path);
        EXPECT_EQ(at(c.folder).covers(c.path), c.covers);
    }
}

TEST(ProjectTests, KeepsItsFolderStandardizedAndItsNameAsGiven) {
    // Only the folder is tidied here; trimming a name is left to ProjectStore's update.
    const Project project(Uuid::random(), "/a/./b//", "  Name ", Project::Icon::star, Project::Colour::pink);
    EXPECT_EQ(project.directory, "/a/b");
    EXPECT_EQ(project.name, "  Name ");
}

TEST(ProjectTests, IconsAndColoursReadTheirOwnNamesOnly) {
    // Sends each value through its name and back, so one missing in either direction shows.
    for (const auto icon : Project::allIcons) EXPECT_EQ(projectIcon(rawValue(icon)), icon);
    for (const auto colour : Project::allColours) EXPECT_EQ(projectColour(rawValue(colour)), colour);
    EXPECT_EQ(rawValue(Project::Icon::hammer), "hammer");
    EXPECT_EQ(rawValue(Project::Colour::graphite), "graphite");
    EXPECT_EQ(projectIcon("Folder"), std::nullopt);
    EXPECT_EQ(projectColour("grey"), std::nullopt);
}

} // namespace
} // namespace lumvane
