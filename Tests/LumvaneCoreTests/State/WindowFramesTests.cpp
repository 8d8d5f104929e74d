/*
 * Checks that window sizes survive from one run to the next in a JSON file keyed by window name.
 * remember() validates a frame, keeps it and writes the file if something changed; frame() gives
 * back what is known or nothing. The tests open a second WindowFrames on the same file to see what
 * really reached the disk, and put damaged content there to see what is lost.
 */
#include "LumvaneCore/State/WindowFrames.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Support/StoreFolder.h"

namespace lumvane {
namespace {

using Frame = WindowFrames::Frame;
constexpr const char* fileName = "window-frames.json";

class WindowFramesTests : public ::testing::Test {
protected:
    testing::StoreFolder folder;
    // Each call makes a new object on the same file, which stands for a new run of the app.
    WindowFrames open() const { return WindowFrames(folder.file(fileName).string()); }
};

TEST_F(WindowFramesTests, AFrameComesBackInTheNextRunBesideTheOtherWindows) {
    {
        // This object lives only in the inner block, so what is read afterwards can come only from
        // the file.
        WindowFrames frames = open();
        EXPECT_EQ(frames.frame("MainWindow"), std::nullopt);
        EXPECT_TRUE(frames.remember("MainWindow", {1010, 684.5, false}));
        EXPECT_TRUE(frames.remember("SettingsWindow", {600, 400, true}));
    }
    EXPECT_EQ(folder.json(fileName), nlohmann::json::parse(R"({"MainWindow": {"width": 1010, "height": 684.5,
        "maximized": false}, "SettingsWindow": {"width": 600, "height": 400, "maximized": true}})"));
    const WindowFrames again = open();
    EXPECT_EQ(again.frame("MainWindow"), (Frame{1010, 684.5, false}));
    EXPECT_EQ(again.frame("SettingsWindow"), (Frame{600, 400, true}));
}

TEST_F(WindowFramesTests, AnUnusableEntryCostsOnlyItself) {
    struct Case { std::string entry; std::optional<Frame> read; };
    // Width and height must be positive numbers. A missing maximized flag means false, but one of
    // another type, such as 1, spoils the entry.
    const Case cases[] = {
        {R"({"width": 800, "height": 600})", Frame{800, 600, false}},
        {R"({"width": 800, "height": 600, "maximized": true})", Frame{800, 600, true}},
        {R"({"width": 800})", std::nullopt},
        {R"({"width": "800", "height": 600})", std::nullopt},
        {R"({"width": 800, "height": 600, "maximized": 1})", std::nullopt},
        {R"({"width": 0, "height": 600})", std::nullopt},
        {R"({"width": -5, "height": 600})", std::nullopt},
        {R"([800, 600])", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        folder.put(fileName, R"({"Other": {"width": 300, "height": 200}, "MainWindow": )" + c.entry + "}");
        const WindowFrames frames = open();
        EXPECT_EQ(frames.frame("MainWindow"), c.read);
        // The neighbour in the same file must be read in each round, whatever is wrong with the
        // entry beside it.
        EXPECT_EQ(frames.frame("Other"), (Frame{300, 200, false}));
    }
}

TEST_F(WindowFramesTests, AFrameThatIsNoSizeIsRefusedAndAnUnchangedOneIsNotWrittenAgain) {
    WindowFrames frames = open();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // JSON has no form for NaN or infinity, so such sizes must be stopped before they are saved.
    // 0.5 is refused although it is above zero.
    for (const Frame refused : {Frame{nan, 600}, Frame{800, infinity}, Frame{0.5, 600}, Frame{800, -1}}) {
        SCOPED_TRACE(refused.width);
        EXPECT_FALSE(frames.remember("MainWindow", refused));
    }
    EXPECT_EQ(frames.frame("MainWindow"), std::nullopt);
    // A refused frame leaves no trace in memory or on disk; not even an empty file is created.
    EXPECT_FALSE(std::filesystem::exists(folder.file(fileName)));

    EXPECT_TRUE(frames.remember("MainWindow", {800, 600, false}));
    // Removing the file makes a write visible: had the unchanged frame been saved again, the file
    // would be back. The call still returns true, since the frame is remembered.
    std::filesystem::remove(folder.file(fileName));
    EXPECT_TRUE(frames.remember("MainWindow", {800, 600, false}));
    EXPECT_FALSE(std::filesystem::exists(folder.file(fileName)));
    // The maximized flag alone counts as a change and brings the file back.
    EXPECT_TRUE(frames.remember("MainWindow", {800, 600, true}));
    EXPECT_EQ(open().frame("MainWindow"), (Frame{800, 600, true}));
}

TEST_F(WindowFramesTests, AnUnreadableFileGoesAsideAndTheNextFrameReplacesIt) {
    folder.put(fileName, "not json");
    WindowFrames frames = open();
    EXPECT_EQ(frames.frame("MainWindow"), std::nullopt);
    // The unreadable text is kept under another name, so the next save cannot overwrite it.
    EXPECT_EQ(folder.contents("window-frames-broken.json"), "not json");
    EXPECT_TRUE(frames.remember("MainWindow", {800, 600, false}));
    EXPECT_EQ(open().frame("MainWindow"), (Frame{800, 600, false}));
}

} // namespace
} // namespace lumvane
