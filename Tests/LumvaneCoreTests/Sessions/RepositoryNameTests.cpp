/*
 * Checks how paths become short names: by their last component alone, or, for a set of paths, with
 * as many parent folders as are needed to tell them apart.
 */
#include "LumvaneCore/Sessions/RepositoryName.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(RepositoryNameTests, NamesAPathByItsLastComponent) {
    EXPECT_EQ(RepositoryName::name("/work/tool"), "tool");
    EXPECT_EQ(RepositoryName::name("/work/tool/"), "tool");
    // The root and the empty path have no component to take and come back unchanged.
    EXPECT_EQ(RepositoryName::name("/"), "/");
    EXPECT_EQ(RepositoryName::name("tool"), "tool");
    EXPECT_EQ(RepositoryName::name(""), "");
}

TEST(RepositoryNameTests, LabelsShowAsManyFoldersAsTellThePathsApart) {
    using Labels = std::map<std::string, std::string>;
    struct Case { std::vector<std::string> paths; Labels labels; };
    // Length is settled per path: /a/x/app and /b/x/app still clash at x/app and need three
    // components, while /c/y/app is already distinct at y/app. A path given twice yields one label
    // and doesn't clash with itself, and /app has no folder left to add.
    const Case cases[] = {
        {{"/a/x/app", "/b/x/app", "/c/y/app"},
         {{"/a/x/app", "a/x/app"}, {"/b/x/app", "b/x/app"}, {"/c/y/app", "y/app"}}},
        {{"/c/y/app", "/b/x/app", "/a/x/app"},
         {{"/a/x/app", "a/x/app"}, {"/b/x/app", "b/x/app"}, {"/c/y/app", "y/app"}}},
        {{"/work/tool"}, {{"/work/tool", "tool"}}},
        {{"/"}, {{"/", "/"}}},
        {{"/home/me/src/app", "/home/me/old/app", "/home/me/src/app"},
         {{"/home/me/src/app", "src/app"}, {"/home/me/old/app", "old/app"}}},
        {{"/app", "/x/app"}, {{"/app", "app"}, {"/x/app", "x/app"}}},
        {{"/work/tool", "/work/other"}, {{"/work/tool", "tool"}, {"/work/other", "other"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paths.front());
        EXPECT_EQ(RepositoryName::labels(c.paths), c.labels);
    }
}

} // namespace
} // namespace lumvane
