// The receipt file's rules: who writes one, and that it is only ever a new private file.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "Lumvane/Windows/FixtureFindReceipt.h"
#include "Support/CapturedErrors.h"
#include "Support/FileContents.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

namespace fs = std::filesystem;
namespace t = lumvane::testing;

// Feeds FixtureFindReceipt pairs of identifier and variable value, then takes one real file
// through open, two appends and a close in a temporary folder. Whoever calls open owns the
// descriptor, so the test closes it itself before reading the file back. A second open on the same
// path, or on a link, has to fail without changing anything on disk.
TEST(FixtureFindReceiptTests, OnlyTheTestBuildWithTheVariableAtOneWrites) {
    struct Case {
        std::optional<std::string> identifier;
        const char* value;
        bool wanted;
    };
    // Both matches are exact: a space after the 1, a longer identifier with the right beginning, a
    // missing identifier and an unset variable all refuse.
    const Case cases[] = {
        {"app.lumvane.Lumvane.fixture", "1", true},  {"app.lumvane.Lumvane.fixture", "0", false},
        {"app.lumvane.Lumvane.fixture", "", false},  {"app.lumvane.Lumvane.fixture", "1 ", false},
        {"app.lumvane.Lumvane.fixture", nullptr, false}, {"app.lumvane.Lumvane", "1", false},
        {"app.lumvane.Lumvane.fixture.other", "1", false}, {std::nullopt, "1", false},
    };
    for (const Case& each : cases)
        EXPECT_EQ(FixtureFindReceipt::wanted(each.identifier, each.value), each.wanted)
            << each.identifier.value_or("(none)") << " " << (each.value ? each.value : "(unset)");
    // The process id keeps the paths of two processes running at once apart.
    EXPECT_EQ(FixtureFindReceipt::path(), "/tmp/lumvane-find-receipts-" + std::to_string(::getpid()) + ".jsonl");
}

TEST(FixtureFindReceiptTests, TheFileIsNewAndPrivateNeverAnExistingFileOrALink) {
    t::TemporaryFolder folder;
    const fs::path fresh = folder.path() / "receipts.jsonl";
    const int descriptor = FixtureFindReceipt::open(fresh.string());
    ASSERT_GE(descriptor, 0);
    EXPECT_TRUE(FixtureFindReceipt::append(descriptor, "{\"sequence\":1}\n"));
    EXPECT_TRUE(FixtureFindReceipt::append(descriptor, "{\"sequence\":2}\n"));
    ::close(descriptor);
    EXPECT_EQ(t::contents(fresh), "{\"sequence\":1}\n{\"sequence\":2}\n");
    struct stat status {};
    ASSERT_EQ(::stat(fresh.c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    const fs::path target = folder.path() / "elsewhere";
    const fs::path link = folder.path() / "link.jsonl";
    // The link's target does not exist, so an open that followed the link would create it and the
    // check after the loop would find it.
    fs::create_symlink(target, link);
    for (const fs::path& taken : {fresh, link}) {
        t::CapturedErrors errors(folder.path() / "errors");
        EXPECT_LT(FixtureFindReceipt::open(taken.string()), 0) << taken;
        EXPECT_EQ(errors.text(), "Lumvane fixture Find receipt could not be written.\n") << taken;
    }
    EXPECT_FALSE(fs::exists(target)) << "the link was not followed";
    EXPECT_EQ(t::contents(fresh), "{\"sequence\":1}\n{\"sequence\":2}\n") << "the existing file is untouched";
}

} // namespace
} // namespace lumvane
