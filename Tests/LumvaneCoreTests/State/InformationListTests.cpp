/*
 * Checks how the program finds its information list on disk and which application id it takes from
 * it. readBeside tries Info.json next to the executable first and then the installed copy under
 * share, and takes the first that parses as a JSON object. applicationId works on that optional
 * result, so a missing list is ordinary input to it.
 */
#include "LumvaneCore/State/InformationList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

namespace fs = std::filesystem;

// A null pointer means the file is not written at all, whereas an empty string creates an empty
// file, which has to be passed over like malformed JSON.
struct Layout {
    const char* beside;    // Info.json beside the executable, or none
    const char* installed; // ../share/lumvane/Info.json, or none
    const char* expected;  // the list read, or none
};

TEST(InformationListTests, ReadsTheFirstDictionaryBesideOrInstalled) {
    const Layout layouts[] = {
        {nullptr, nullptr, nullptr},
        {R"({"CFBundleIdentifier": "a"})", R"({"CFBundleIdentifier": "b"})", R"({"CFBundleIdentifier": "a"})"},
        {nullptr, R"({"CFBundleIdentifier": "b"})", R"({"CFBundleIdentifier": "b"})"},
        {"not json", R"({"CFBundleIdentifier": "b"})", R"({"CFBundleIdentifier": "b"})"},
        {"[1, 2]", nullptr, nullptr},
        {"", "\"text\"", nullptr},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(std::string(layout.beside ? layout.beside : "-") + " / " + (layout.installed ? layout.installed : "-"));
        testing::TemporaryFolder prefix;
        const fs::path bin = prefix.path() / "bin";
        fs::create_directories(bin);
        fs::create_directories(prefix.path() / "share" / "lumvane");
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before readBeside opens the file.
        if (layout.beside) std::ofstream(bin / "Info.json") << layout.beside;
        if (layout.installed) std::ofstream(prefix.path() / "share" / "lumvane" / "Info.json") << layout.installed;
        const std::optional<nlohmann::json> expected =
            layout.expected ? std::optional(nlohmann::json::parse(layout.expected)) : std::nullopt;
        EXPECT_EQ(InformationList::readBeside(bin.string()), expected);
    }
}

// Only the test build's own identifier changes what the application registers under.
TEST(InformationListTests, TheApplicationIdIsTheProgramsOrTheTestBuilds) {
    // The fixture id must match in full: a longer id that begins with it falls back to the
    // program's own, as do a missing key and a value that is not a string.
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "app.lumvane.Lumvane"},
        {R"({})", "app.lumvane.Lumvane"},
        {R"({"CFBundleIdentifier": 7})", "app.lumvane.Lumvane"},
        {R"({"CFBundleIdentifier": "app.lumvane.Lumvane"})", "app.lumvane.Lumvane"},
        {R"({"CFBundleIdentifier": "app.lumvane.Lumvane.fixture"})", "app.lumvane.Lumvane.fixture"},
        {R"({"CFBundleIdentifier": "org.example.Other"})", "app.lumvane.Lumvane"},
        {R"({"CFBundleIdentifier": "app.lumvane.Lumvane.fixture.more"})", "app.lumvane.Lumvane"},
    };
    for (const auto& [list, id] : cases) {
        SCOPED_TRACE(list ? list : "no list");
        const auto information = list ? std::optional(nlohmann::json::parse(list)) : std::nullopt;
        EXPECT_EQ(InformationList::applicationId(information), id);
    }
}

} // namespace
} // namespace lumvane
