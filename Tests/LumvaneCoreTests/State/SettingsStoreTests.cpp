/*
 * Checks how settings are loaded from a JSON file, changed in memory and written back. Opening
 * reads the settings file if there is one, otherwise it may carry over a text size from an older
 * file beside it. change() applies an edit and marks the store as needing a write if something
 * really differs; writeIfNeeded() does the write and clears the mark on success. A settings file
 * that cannot be used is set aside under another name, and defaults take its place. The tests work
 * on real files in a temporary folder and compare them byte by byte or as parsed JSON.
 */
#include "LumvaneCore/State/SettingsStore.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTests : public ::testing::Test {
protected:
    // Has to be declared before the two paths, which are built from it: members are initialised in
    // the order of declaration.
    testing::TemporaryFolder folder;
    fs::path settingsPath = folder.path() / "settings.json";
    fs::path legacyPath = folder.path() / "text-size.json";

    static void put(const fs::path& path, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are on file
        // before a store is opened.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // With exceptions turned off, malformed text gives a discarded value, so a comparison fails
    // instead of the test throwing.
    static nlohmann::json stored(const fs::path& path) { return nlohmann::json::parse(contents(path), nullptr, false); }
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder.path())) found.insert(entry.path().filename().string());
        return found;
    }
    // Each call loads from disk again, as a new start of the program would. The older file's path
    // is not passed in: the store looks for it next to the settings file.
    SettingsStore open() const { return SettingsStore(settingsPath.string()); }
};

TEST_F(SettingsStoreTests, WithoutEitherFileTheDefaultsAreKeptAndNothingIsWritten) {
    SettingsStore store = open();
    EXPECT_EQ(store.settings(), AppSettings());
    EXPECT_FALSE(store.needsWriting());
    EXPECT_FALSE(store.unpreserved());
    EXPECT_FALSE(store.writeIfNeeded());
    EXPECT_TRUE(names().empty());
}

TEST_F(SettingsStoreTests, TheLegacyTextSizeIsCarriedOverOnceAndItsFileLeftAlone) {
    struct Case { std::string legacy; std::optional<int> carried; };
    // Whole numbers are held to 9 and 28, so 40 gives 28 and 3 gives 9. A number in quotes, a
    // fraction or a missing key carries nothing. 13 is the default but still counts as carried
    // over, and so is written.
    const Case cases[] = {
        {R"({"points": 40})", 28}, {R"({"points": 13})", 13},   {R"({"points": 3})", 9},
        {R"({"points": "13"})", std::nullopt}, {R"({"size": 13})", std::nullopt},
        {"", std::nullopt},        {"garbage", std::nullopt},   {R"({"points": 13.5})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legacy);
        // The round before may have written settings, and their presence would keep the older file
        // from being read.
        fs::remove(settingsPath);
        put(legacyPath, c.legacy);
        SettingsStore store = open();
        EXPECT_EQ(store.settings().textSize.points(), c.carried.value_or(TerminalTextSize::actual));
        EXPECT_EQ(store.needsWriting(), c.carried.has_value());
        EXPECT_EQ(store.writeIfNeeded(), c.carried.has_value());
        EXPECT_EQ(contents(legacyPath), c.legacy);
        // Unlike a bad settings file, a bad older file is not set aside.
        EXPECT_EQ(names().count("text-size-broken.json"), 0u);
        if (c.carried) {
            EXPECT_EQ(stored(settingsPath), (nlohmann::json{{"textSize", *c.carried}}));
        } else {
            EXPECT_FALSE(fs::exists(settingsPath));
        }
    }
}

TEST_F(SettingsStoreTests, TheLegacyFileIsNotReadOnceSettingsExist) {
    put(legacyPath, R"({"points": 20})");
    ASSERT_TRUE(open().writeIfNeeded());
    // A different value shows which file was used: 11 would mean that the older one was read
    // again.
    put(legacyPath, R"({"points": 11})");
    EXPECT_EQ(open().settings().textSize.points(), 20);

    // An empty file still counts as existing settings. It is treated as broken and gives the
    // defaults, not the 11 of the older file.
    put(settingsPath, "");
    SettingsStore broken = open();
    EXPECT_EQ(broken.settings(), AppSettings());
    EXPECT_TRUE(broken.needsWriting());
}

TEST_F(SettingsStoreTests, ALegacyFileThatIsNoRegularFileIsIgnoredWithoutBlocking) {
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a store
    // that simply opened the path would hang the test.
    ASSERT_EQ(mkfifo(legacyPath.c_str(), 0600), 0);
    SettingsStore store = open();
    EXPECT_EQ(store.settings(), AppSettings());
    EXPECT_FALSE(store.needsWriting());
    fs::remove(legacyPath);
    fs::create_directory(legacyPath);
    EXPECT_FALSE(open().needsWriting());
}

TEST_F(SettingsStoreTests, ReadsStoredValuesWithinTheirLimits) {
    struct Case { std::string json; AppSettings settings; };
    // Out-of-range sizes are held to the limits, an unknown scale becomes the actual size and an
    // empty font means none. None of this corrects the file: it keeps its bytes and no write is
    // due.
    const Case cases[] = {
        {R"({"textSize": 5})", {TerminalTextSize(9), std::nullopt, InterfaceScale{}, true}},
        {R"({"textSize": 99, "fontFamily": ""})", {TerminalTextSize(28), std::nullopt, InterfaceScale{}, true}},
        {R"({"interfaceScale": 120, "waitingBanners": false})",
         {TerminalTextSize(), std::nullopt, InterfaceScale{}, false}},
        {R"({"textSize": 15, "fontFamily": "Hack", "interfaceScale": 110})",
         {TerminalTextSize(15), "Hack", InterfaceScale{110}, true}},
        {"{}", AppSettings()},
    };
    // Present in each round, so that the row with an empty object shows the default 13 and not 20.
    put(legacyPath, R"({"points": 20})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        put(settingsPath, c.json);
        SettingsStore store = open();
        EXPECT_EQ(store.settings(), c.settings);
        EXPECT_FALSE(store.needsWriting());
        EXPECT_FALSE(store.writeIfNeeded());
        EXPECT_EQ(contents(settingsPath), c.json);
    }
}

TEST_F(SettingsStoreTests, AnUnreadableFileIsSetAsideAndReplacedByDefaultsAtTheNextWrite) {
    // One value of the wrong type is enough to reject the whole file, as is valid JSON that is not
    // an object.
    for (const std::string bad : {"", "not json", R"({"textSize": "13"})", R"({"waitingBanners": 1})", "[]"}) {
        SCOPED_TRACE(bad);
        // A set-aside file left by the round before would take the name expected below.
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
        put(settingsPath, bad);
        SettingsStore store = open();
        EXPECT_EQ(store.settings(), AppSettings());
        EXPECT_TRUE(store.needsWriting());
        EXPECT_EQ(contents(folder.path() / "settings-broken.json"), bad);
        EXPECT_TRUE(store.writeIfNeeded());
        // The text size is written even at its default, unlike the other keys.
        EXPECT_EQ(stored(settingsPath), (nlohmann::json{{"textSize", 13}}));
        EXPECT_FALSE(store.needsWriting());
    }
    // The last round left settings-broken.json behind, so the next free name gets a number.
    EXPECT_EQ(SettingsStore::brokenFile(settingsPath.string()), (folder.path() / "settings-broken-2.json").string());
}

TEST_F(SettingsStoreTests, WritesOnlyRealChangesWithTheKeysAwayFromTheirDefaults) {
    SettingsStore store = open();
    // 13 is already the value, so the edit runs but counts as no change.
    EXPECT_FALSE(store.change([](AppSettings& settings) { settings.textSize = TerminalTextSize(13); }));
    EXPECT_FALSE(store.needsWriting());

    EXPECT_TRUE(store.change([](AppSettings& settings) { settings.waitingBanners = false; }));
    EXPECT_TRUE(store.needsWriting());
    EXPECT_TRUE(store.writeIfNeeded());
    EXPECT_EQ(stored(settingsPath), (nlohmann::json{{"textSize", 13}, {"waitingBanners", false}}));
    EXPECT_FALSE(store.writeIfNeeded());

    EXPECT_TRUE(store.change([](AppSettings& settings) {
        settings.fontFamily = "Hack";
        settings.interfaceScale = InterfaceScale{125};
    }));
    EXPECT_TRUE(store.writeIfNeeded());
    EXPECT_EQ(stored(settingsPath), (nlohmann::json{{"textSize", 13},
                                                   {"fontFamily", "Hack"},
                                                   {"interfaceScale", 125},
                                                   {"waitingBanners", false}}));
    // Reading the file back gives the same settings, so keys left out for being default lose
    // nothing.
    EXPECT_EQ(open().settings(), store.settings());

    // An empty font is turned into no font as part of the change. That is why the same edit a few
    // lines below compares equal and returns false.
    EXPECT_TRUE(store.change([](AppSettings& settings) { settings.fontFamily = ""; }));
    EXPECT_EQ(store.settings().fontFamily, std::nullopt);
    EXPECT_TRUE(store.writeIfNeeded());
    EXPECT_EQ(open().settings(), store.settings());
    EXPECT_FALSE(store.change([](AppSettings& settings) { settings.fontFamily = ""; }));
}

TEST_F(SettingsStoreTests, AFailedWriteKeepsTheChangeForTheNextWrite) {
    // A plain file where the state folder should be makes every write fail, whoever runs the test.
    const fs::path blocked = folder.path() / "state";
    put(blocked, "not a folder");
    SettingsStore store((blocked / "settings.json").string());
    ASSERT_TRUE(store.change([](AppSettings& settings) { settings.textSize = TerminalTextSize(18); }));
    EXPECT_FALSE(store.writeIfNeeded());
    // The mark outlives the failed write, so the caller can simply try again later.
    EXPECT_TRUE(store.needsWriting());
    EXPECT_EQ(contents(blocked), "not a folder");

    // With the plain file gone there is no folder at that path, so the write has to create it
    // first.
    fs::remove(blocked);
    EXPECT_TRUE(store.writeIfNeeded());
    EXPECT_FALSE(store.needsWriting());
    EXPECT_EQ(stored(blocked / "settings.json"), (nlohmann::json{{"textSize", 18}}));
}

} // namespace
} // namespace lumvane
