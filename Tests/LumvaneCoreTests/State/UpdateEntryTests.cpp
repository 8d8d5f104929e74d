/*
 * Checks which entries of an update may be installed, and how many. Each row builds an entry from
 * a path, a kind and mode bits and asks acceptable() with the app's identifier. Tally is tested
 * apart from that: it keeps running totals of entries and bytes and answers false once a limit is
 * passed.
 */
#include "LumvaneCore/State/UpdateEntry.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

// Part of the accepted paths: desktop files and icons must carry this name, so other.desktop is
// refused in the same folder.
constexpr std::string_view identifier = "app.lumvane.Lumvane";

TEST(UpdateEntryTests, AcceptsPlainFilesAndFoldersOfAnInstallOnly) {
    using Kind = UpdateEntry::Kind;
    struct Case { const char* path; Kind kind; unsigned mode; bool accepted; };
    // Paths must be relative, with no empty, "." or ".." part, even where ".." would lead back
    // inside. A trailing slash fits a folder but not a file. Folders on the way to an accepted
    // file pass, such as share, while lib does not. Mode bits above 0777 are refused: 04755, 02755
    // and 01777 all fail.
    const Case cases[] = {
        {"bin/lumvane", Kind::file, 0755, true},
        {"bin/", Kind::folder, 0755, true},
        {"share", Kind::folder, 0755, true},
        {"share/lumvane/Info.json", Kind::file, 0644, true},
        {"share/lumvane/deep/er/file", Kind::file, 0600, true},
        {"share/lumvane/deep/", Kind::folder, 0700, true},
        {"share/applications/app.lumvane.Lumvane.desktop", Kind::file, 0644, true},
        {"share/icons/hicolor/scalable/apps/app.lumvane.Lumvane.svg", Kind::file, 0644, true},
        {"share/icons/hicolor/256x256/apps/app.lumvane.Lumvane.png", Kind::file, 0644, true},
        {"share/icons/hicolor/256x256/apps", Kind::folder, 0755, true},
        {"../x", Kind::file, 0644, false},
        {"/x", Kind::file, 0644, false},
        {"/bin/lumvane", Kind::file, 0755, false},
        {"a/../../x", Kind::file, 0644, false},
        {"share/lumvane/../../bin/sh", Kind::file, 0644, false},
        {"./bin/lumvane", Kind::file, 0755, false},
        {"bin//lumvane", Kind::file, 0755, false},
        {"", Kind::file, 0644, false},
        {"bin/lumvane/", Kind::file, 0755, false},
        {"bin/sh", Kind::file, 0755, false},
        {"lib/liblumvane.so", Kind::file, 0644, false},
        {"lib", Kind::folder, 0755, false},
        {"share/lumvane", Kind::file, 0644, false},
        {"share/applications/other.desktop", Kind::file, 0644, false},
        {"share/icons/hicolor/scalable/apps/other.svg", Kind::file, 0644, false},
        {"share/icons/hicolor/scalable/app.lumvane.Lumvane.svg", Kind::file, 0644, false},
        {"share/icons/hicolor/scalable/apps/app.lumvane.Lumvane.svg/", Kind::folder, 0755, false},
        {"share/icons/hicolor/scalable/mimetypes", Kind::folder, 0755, false},
        {"bin/lumvane", Kind::file, 04755, false},
        {"bin/lumvane", Kind::file, 02755, false},
        {"share/lumvane", Kind::folder, 01777, false},
        {"bin/lumvane", Kind::other, 0777, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const UpdateEntry entry{c.path, c.kind, c.mode, false, 0};
        EXPECT_EQ(entry.acceptable(identifier), c.accepted);
    }
    // The same path, kind and mode pass in the table with false here, so the fourth value alone
    // causes the refusal.
    EXPECT_FALSE((UpdateEntry{"share/lumvane/Info.json", UpdateEntry::Kind::file, 0644, true, 0}.acceptable(identifier)));
}

TEST(UpdateEntryTests, TallyStopsPastTheEntryAndSizeLimits) {
    UpdateEntry::Tally tally;
    // The limit itself is still allowed: entryLimit calls succeed and the next one fails. ASSERT
    // ends the test at the first failure instead of reporting each later round.
    for (std::size_t index = 0; index < UpdateEntry::entryLimit; ++index)
        ASSERT_TRUE(tally.entry());
    EXPECT_FALSE(tally.entry());

    // A fresh tally reaches sizeLimit exactly with its second add, which passes, and one more byte
    // is refused.
    UpdateEntry::Tally bytes;
    EXPECT_TRUE(bytes.add(UpdateEntry::sizeLimit - 1));
    EXPECT_TRUE(bytes.add(1));
    EXPECT_FALSE(bytes.add(1));
}

} // namespace
} // namespace lumvane
