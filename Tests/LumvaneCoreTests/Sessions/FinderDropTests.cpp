/*
 * Turns dropped files into text for a shell, or into folders to add. Pasting quotes each path
 * where needed and puts a blank after it; folders() standardizes paths first, then leaves out
 * files, repeats and folders already known.
 */
#include "LumvaneCore/Sessions/FinderDrop.h"

#include <gtest/gtest.h>

#include "LumvaneCore/Foundation/StandardPath.h"

namespace lumvane {
namespace {

TEST(FinderDropTests, QuotesEveryPathWithAByteOutsideTheBareSet) {
    struct Case {
        std::string path;
        std::string quoted;
    };
    // A quote inside single quotes has to close them, stand escaped, and open them again, so it's
    // becomes 'it'\''s'. An empty path needs '' to remain an argument at all.
    const Case cases[] = {
        {"/Users/kim/src/lumvane-2.0_x", "/Users/kim/src/lumvane-2.0_x"},
        {"", "''"},
        {"/tmp/two words", "'/tmp/two words'"},
        {"/tmp/it's", "'/tmp/it'\\''s'"},
        {"'", "''\\'''"},
        {"/tmp/line\nbreak", "'/tmp/line\nbreak'"},
        {"/tmp/café", "'/tmp/café'"},
        {"~/a,b+c:d", "'~/a,b+c:d'"},
        {"/tmp/$HOME`x`\"y\"\\z", "'/tmp/$HOME`x`\"y\"\\z'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FinderDrop::quoted(c.path), c.quoted);
    }
}

TEST(FinderDropTests, PastesQuotedPathsEachFollowedByABlank) {
    EXPECT_EQ(FinderDrop::pasted({"/tmp/a1.txt", "/tmp/b c"}), "/tmp/a1.txt '/tmp/b c' ");
    EXPECT_EQ(FinderDrop::pasted({}), "");
    EXPECT_EQ(FinderDrop::pasted({""}), "'' ");
}

TEST(FinderDropTests, AddsEachNewFolderOnceInDropOrder) {
    const std::string home = StandardPath::homeFolder();
    // The first, third and sixth items all come down to /srv/b, so it is added once, at its first
    // place.
    const std::vector<FinderDrop::Item> items = {
        {"/srv/b/", true},       {"/srv/notes.txt", false}, {"/srv/a/../b", true}, {"/srv/known", true},
        {"/srv/c/./d", true},    {"/srv/b", true},          {"~/work", true},
    };
    std::vector<std::string> asked;
    const auto folders = FinderDrop::folders(items, [&](const std::string& folder) {
        asked.push_back(folder);
        return folder == "/srv/known";
    });
    EXPECT_EQ(folders, (std::vector<std::string>{"/srv/b", "/srv/c/d", StandardPath::standardized(home + "/work")}));
    // The test only ever sees standardized folders.
    EXPECT_EQ(asked.front(), "/srv/b");
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/srv/known"), 1);
}

} // namespace
} // namespace lumvane
