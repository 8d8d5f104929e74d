/*
 * Covers the small JSON store that keeps whether the sidebar shows and how wide it is. On opening,
 * a file that exists decides the values; only without one is the callback asked for carried
 * values. Changes are written at once, and a file that cannot be read is moved aside before
 * anything takes its place. The fixture's open() uses the same path each time, so a later memory
 * reads what an earlier one wrote.
 */
#include "LumvaneCore/SessionList/SidebarMemory.h"

#include <cmath>
#include <limits>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "Support/StoreFolder.h"

namespace lumvane {
namespace {

namespace fs = std::filesystem;
using Carried = SidebarMemory::Carried;
using Preference = SidebarMemory::Preference;

constexpr const char* fileName = "sidebar.json";

class SidebarMemoryTests : public ::testing::Test {
protected:
    testing::StoreFolder folder;
    // Counts calls of the callback, so a test can prove that an existing file keeps it from being
    // asked.
    int asked = 0;
    SidebarMemory open(std::optional<Carried> carried = std::nullopt) {
        return SidebarMemory(folder.file(fileName).string(), [this, carried] {
            ++asked;
            return carried;
        });
    }
};

TEST_F(SidebarMemoryTests, CarriesOverOnlyABooleanShowingAndANumberWidth) {
    using Preferences = std::map<std::string_view, Preference>;
    struct Case { std::string name; Preferences stored; SidebarMemory::Environment environment;
                  std::optional<Carried> carried; };
    // Types are strict except that a whole number serves as a width: 300 becomes 300.0, but 1 does
    // not pass for true. CFFIXED_USER_HOME in the environment turns the carrying over off, while
    // HOME does not.
    const Case cases[] = {
        {"both", {{"SidebarShowing", true}, {"SidebarWidth", 250.0}}, {}, Carried{true, 250.0}},
        {"a whole width", {{"SidebarWidth", std::int64_t{300}}}, {}, Carried{std::nullopt, 300.0}},
        {"a number for showing", {{"SidebarShowing", std::int64_t{1}}}, {}, std::nullopt},
        {"a text", {{"SidebarShowing", std::string("true")}, {"SidebarWidth", std::string("250")}}, {}, std::nullopt},
        {"nothing", {}, {}, std::nullopt},
        {"a home of its own", {{"SidebarShowing", false}}, {{"CFFIXED_USER_HOME", ""}}, std::nullopt},
        {"false", {{"SidebarShowing", false}}, {{"HOME", "/home/me"}}, Carried{false, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reading = [&](std::string_view key) -> std::optional<Preference> {
            const auto found = c.stored.find(key);
            if (found == c.stored.end()) return std::nullopt;
            return found->second;
        };
        EXPECT_EQ(SidebarMemory::carriedOver(reading, c.environment), c.carried);
    }
    EXPECT_EQ(SidebarMemory::ownersCarriedOver(), std::nullopt);
}

TEST_F(SidebarMemoryTests, WithoutAFileTheCarriedValuesStandUntilTheFirstChange) {
    SidebarMemory plain = open();
    EXPECT_FALSE(plain.showing());
    EXPECT_EQ(plain.width(), std::nullopt);
    // The value is already held, so this succeeds without making a file.
    EXPECT_TRUE(plain.rememberShowing(false));
    EXPECT_TRUE(folder.names().empty());

    SidebarMemory carried = open(Carried{true, 250.0});
    EXPECT_TRUE(carried.showing());
    EXPECT_EQ(carried.width(), 250.0);
    EXPECT_TRUE(folder.names().empty());
    EXPECT_TRUE(open(Carried{true, 250.0}).showing());
    EXPECT_TRUE(carried.rememberShowing(false));
    // The first change writes the carried width along with the new flag; otherwise it would be
    // lost, as the callback is not asked again.
    EXPECT_EQ(folder.json(fileName), (nlohmann::json{{"showing", false}, {"width", 250.0}}));
    asked = 0;
    EXPECT_EQ(open(Carried{true, 1.0}).width(), 250.0);
    EXPECT_EQ(asked, 0);
}

TEST_F(SidebarMemoryTests, ReadsItsFileAndSetsAsideWhatItCannot) {
    folder.put(fileName, R"({"showing": true, "width": null})");
    SidebarMemory read = open();
    EXPECT_TRUE(read.showing());
    EXPECT_EQ(read.width(), std::nullopt);

    // Takes the first set-aside name, so each broken file below has to go to the next one, with
    // -2.
    folder.put("sidebar-broken.json", "older");
    // The text "fifo" is a marker for a named pipe, on which a plain blocking read would hang the
    // test.
    for (const std::string& bytes : std::vector<std::string>{R"({"width": 300})", "", "nope", R"({"showing": 1})",
                                                             R"({"showing": true, "width": true})", "fifo"}) {
        SCOPED_TRACE(bytes);
        if (bytes == "fifo") {
            fs::remove(folder.file(fileName));
            ASSERT_EQ(::mkfifo(folder.file(fileName).c_str(), 0600), 0);
        } else {
            folder.put(fileName, bytes);
        }
        // The carried values must not show up: a broken file still counts as a file, so the
        // defaults apply.
        SidebarMemory memory = open(Carried{true, 5.0});
        EXPECT_FALSE(memory.showing());
        EXPECT_EQ(memory.width(), std::nullopt);
        EXPECT_FALSE(fs::exists(folder.file(fileName)));
        if (bytes != "fifo") {
            EXPECT_EQ(folder.contents("sidebar-broken-2.json"), bytes);
        }
        // Frees the name, so the next round lands on -2 again.
        fs::remove(folder.file("sidebar-broken-2.json"));
    }
    EXPECT_EQ(asked, 0);
}

TEST_F(SidebarMemoryTests, WritesAWidthOnlyWhenItChangesAndNeverOneJsonCannotHold) {
    SidebarMemory memory = open();
    EXPECT_TRUE(memory.rememberWidth(298));
    EXPECT_EQ(folder.json(fileName), (nlohmann::json{{"showing", false}, {"width", 298.0}}));
    // With the file gone, a needless write of the same width would bring it back and be noticed.
    fs::remove(folder.file(fileName));
    EXPECT_TRUE(memory.rememberWidth(298));
    EXPECT_FALSE(fs::exists(folder.file(fileName)));
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(memory.rememberWidth(bad));
        EXPECT_EQ(memory.width(), 298.0);
    }
    EXPECT_TRUE(memory.rememberShowing(true));
    EXPECT_EQ(folder.json(fileName), (nlohmann::json{{"showing", true}, {"width", 298.0}}));
}

TEST_F(SidebarMemoryTests, FailedWritesAndSetAsidesAreTriedAgain) {
    folder.put("blocker", "a file where the folder should be");
    const std::string blocked = (folder.file("blocker") / fileName).string();
    SidebarMemory memory(blocked, [] { return std::optional<Carried>(); });
    // The write fails because the parent is a plain file, yet the new value holds in memory.
    EXPECT_FALSE(memory.rememberShowing(true));
    EXPECT_TRUE(memory.showing());
    fs::remove(folder.file("blocker"));
    // The same value again is not skipped here, since it never reached the disk.
    EXPECT_TRUE(memory.rememberShowing(true));
    EXPECT_TRUE(SidebarMemory(blocked, [] { return std::optional<Carried>(); }).showing());

    // A set-aside name past the file system's name limit cannot be made, for root too.
    const fs::path longPath = folder.file(std::string(250, 's') + ".json");
    folder.put(longPath.filename(), "broken");
    SidebarMemory unmoved(longPath.string(), [] { return std::optional<Carried>(); });
    // Writing is refused while the unreadable file cannot be moved, so its bytes are not
    // overwritten.
    EXPECT_FALSE(unmoved.rememberShowing(true));
    EXPECT_EQ(folder.contents(longPath.filename()), "broken");
    fs::rename(longPath, folder.file("kept.json"));
    EXPECT_TRUE(unmoved.rememberShowing(true));
    EXPECT_EQ(folder.json(longPath.filename()), (nlohmann::json{{"showing", true}}));
}

} // namespace
} // namespace lumvane
