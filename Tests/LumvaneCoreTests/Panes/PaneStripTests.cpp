/*
 * Checks the layout and the texts of the strip on a pane's card: where its buttons sit, when the
 * folder has room, and how the folder is written and shortened. The strip's functions take plain
 * numbers, and text widths come from a function the caller passes in, so no font is needed.
 */
#include "LumvaneCore/Panes/PaneStrip.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(PaneStripTests, PlacesTheButtonsByTheCardsRightEdge) {
    // The buttons are centred on 25: 20 high gives a top of 15, and 30 high at scale 150 gives 10.
    // Size, gap and right margin grow with the scale, from 20, 4 and 12 to 30, 6 and 18.
    EXPECT_EQ(PaneStrip::buttons(600, 25, InterfaceScale::stored(100)),
              (PaneStrip::Buttons{Rect(544, 15, 20, 20), Rect(568, 15, 20, 20)}));
    EXPECT_EQ(PaneStrip::buttons(600, 25, InterfaceScale::stored(150)),
              (PaneStrip::Buttons{Rect(516, 10, 30, 30), Rect(552, 10, 30, 30)}));
}

TEST(PaneStripTests, GivesTheFolderRoomOnlyOnWideCards) {
    EXPECT_EQ(PaneStrip::folderRoom(224, InterfaceScale::stored(100)), std::nullopt);
    // The room is two fifths of the width, 225 x 0.4 = 90, and 225 is the first width that gets
    // any.
    EXPECT_EQ(PaneStrip::folderRoom(225, InterfaceScale::stored(100)), 90);
    // The width needed grows with the scale too: 300 would be enough at 100 but is not at 150.
    EXPECT_EQ(PaneStrip::folderRoom(300, InterfaceScale::stored(150)), std::nullopt);
    EXPECT_EQ(PaneStrip::folderRoom(340, InterfaceScale::stored(150)), 136);
    // An exact fit still counts: 100 + 80 + 16 = 196, and one point less drops the folder.
    EXPECT_TRUE(PaneStrip::keepsFolder(100, 80, 196, 16));
    EXPECT_FALSE(PaneStrip::keepsFolder(100, 80, 195, 16));
    EXPECT_TRUE(PaneStrip::drawsName(40, 40));
    EXPECT_FALSE(PaneStrip::drawsName(39, 40));
}

TEST(PaneStripTests, WritesTheHomeAsATildeAndDrawsAFolderUnlikeTheTitle) {
    struct Case { std::string directory; std::string folder; };
    // The home must match whole path parts, so /home/me2 keeps its full path although its text
    // begins with /home/me.
    const Case cases[] = {{"/home/me", "~"}, {"/home/me/src/app", "~/src/app"}, {"/home/me2/x", "/home/me2/x"},
                          {"/srv/app", "/srv/app"}, {"/home/me/", "~/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory);
        EXPECT_EQ(PaneStrip("title", c.directory, "/home/me").folder, c.folder);
    }
    // A home of "/" is the start of every absolute path, so it is not written as a tilde.
    EXPECT_EQ(PaneStrip("x", "/home/me/x", "/").folder, "/home/me/x");
    EXPECT_EQ(PaneStrip("~/src", "/home/me/src", "/home/me").drawnFolder(), std::nullopt);
    EXPECT_EQ(PaneStrip("app", "/home/me/src", "/home/me").drawnFolder(), "~/src");
}

TEST(PaneStripTests, ShortensTheFolderFromItsStartWithFewMeasurements) {
    struct Case { std::string folder; double room; std::string fitted; std::vector<std::string> measured; };
    // Leading parts go one at a time until the text fits. Into 6, the full 7 characters and
    // "…/a/b/c", also 7, are too wide, and "…/b/c" with 5 fits. The last part stays even when it
    // is too wide, and a folder of one part is returned uncut.
    const Case cases[] = {
        {"~/a/b/c", 7, "~/a/b/c", {"~/a/b/c"}},
        {"~/a/b/c", 6, "\u2026/b/c", {"~/a/b/c", "\u2026/a/b/c", "\u2026/b/c"}},
        {"~/a/b/c", 1, "\u2026/c", {"~/a/b/c", "\u2026/a/b/c", "\u2026/b/c", "\u2026/c"}},
        {"/Users", 1, "/Users", {"/Users"}},
        {"~", 0, "~", {"~"}},
        {"//srv//app", 3, "\u2026/app", {"//srv//app", "\u2026/app"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder + " into " + std::to_string(c.room));
        std::vector<std::string> measured;
        // One unit per character: "…" counts as one.
        const auto measure = [&](std::string_view text) {
            // A string_view does not own its characters, so the text is copied to be compared
            // after the call.
            measured.emplace_back(text);
            double width = 0;
            // Bytes of the form 10xxxxxx continue a UTF-8 character and add nothing, so the three
            // bytes of "…" count as one.
            for (const unsigned char byte : text) width += (byte & 0xC0) != 0x80 ? 1 : 0;
            return width;
        };
        EXPECT_EQ(PaneStrip::folderFitted(c.folder, c.room, measure), c.fitted);
        EXPECT_EQ(measured, c.measured);
    }
}

} // namespace
} // namespace lumvane
