/*
 * Covers the editing state behind a project's settings: name, icon, colour and the field in focus.
 * move shifts the focus and stops at both ends, step changes the value in the focused field, and
 * choose and editName move the focus themselves. isChanged weighs the edits against the project
 * they began from.
 */
#include "LumvaneCore/Sessions/ProjectSettings.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

using Field = ProjectSettings::Field;

const Project project(Uuid::random(), "/src/app", "app", Project::Icon::folder, Project::Colour::graphite);

TEST(ProjectSettingsTests, WalksTheFieldsWithoutWrapping) {
    ProjectSettings settings(project);
    EXPECT_EQ(settings.field, Field::name);
    settings.move(-1);
    EXPECT_EQ(settings.field, Field::name);
    // Two steps from name pass icon and reach colour, the last field, where one more stays put.
    settings.move(2);
    EXPECT_EQ(settings.field, Field::colour);
    settings.move(1);
    EXPECT_EQ(settings.field, Field::colour);
    settings.editName();
    EXPECT_EQ(settings.field, Field::name);
}

TEST(ProjectSettingsTests, StepsThroughIconsAndColoursInTheFocusedField) {
    ProjectSettings settings(project);
    EXPECT_FALSE(settings.step(1)) << "the name has nothing to step";
    // A refused step must leave the whole state equal to a fresh one.
    EXPECT_EQ(settings, ProjectSettings(project));

    settings.choose(Project::Icon::bolt);
    EXPECT_EQ(settings.field, Field::icon);
    EXPECT_TRUE(settings.step(1));
    EXPECT_EQ(settings.icon, Project::Icon::star);
    EXPECT_TRUE(settings.step(1)) << "past the last icon the answer is still true";
    EXPECT_EQ(settings.icon, Project::Icon::star);

    settings.choose(Project::Colour::graphite);
    EXPECT_EQ(settings.field, Field::colour) << "choosing the colour already chosen still focuses it";
    EXPECT_TRUE(settings.step(-1));
    EXPECT_EQ(settings.colour, Project::Colour::graphite);
    // A step may be larger than one: from graphite, where stepping back stayed put, 7 reaches
    // pink, and the icon keeps its star.
    EXPECT_TRUE(settings.step(7));
    EXPECT_EQ(settings.colour, Project::Colour::pink);
    EXPECT_EQ(settings.icon, Project::Icon::star);
}

TEST(ProjectSettingsTests, ABlankNameIsNoChangeButAnotherColourIs) {
    ProjectSettings settings(project);
    EXPECT_FALSE(settings.isChanged());
    settings.name = "   \n";
    EXPECT_FALSE(settings.isChanged());
    settings.name = "web";
    EXPECT_TRUE(settings.isChanged());
    // Names are compared trimmed, so " app " equals app.
    settings.name = " app ";
    EXPECT_FALSE(settings.isChanged());
    settings.choose(Project::Colour::blue);
    EXPECT_TRUE(settings.isChanged());
}

} // namespace
} // namespace lumvane
