#include "LumvaneCore/State/StateLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "Support/ChildProcess.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

namespace fs = std::filesystem;
using Outcome = StateLock::Outcome;

// One holder at a time, in this process or another, and free again once the holder is gone.
TEST(StateLockTests, OneHolderAtATimeUntilItGoes) {
    testing::TemporaryFolder folder;
    const std::string state = (folder.path() / "made" / "Lumvane").string();
    auto first = std::make_unique<StateLock>(state);
    EXPECT_EQ(first->outcome(), Outcome::taken);
    EXPECT_EQ(StateLock(state).outcome(), Outcome::held);
    // Another process finds it held too.
    testing::ChildProcess other([&] { ::_exit(StateLock(state).outcome() == Outcome::held ? 0 : 1); });
    const int status = other.reap(true);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    first.reset();
    EXPECT_EQ(StateLock(state).outcome(), Outcome::taken);
    // A different folder has a lock of its own.
    const StateLock here(state);
    EXPECT_EQ(StateLock((folder.path() / "other").string()).outcome(), Outcome::taken);
}

// A lock that cannot be made holds nothing and blocks nobody.
TEST(StateLockTests, AFolderThatCannotHoldTheLockIsUnusable) {
    testing::TemporaryFolder folder;
    const fs::path file = folder.path() / "a file";
    { std::ofstream(file) << "x"; }
    EXPECT_EQ(StateLock(file.string()).outcome(), Outcome::unusable);
    // A link in the lock's place is not followed.
    fs::create_directories(folder.path() / "linked");
    fs::create_symlink(file, folder.path() / "linked" / std::string(StateLock::fileName));
    EXPECT_EQ(StateLock((folder.path() / "linked").string()).outcome(), Outcome::unusable);
}

} // namespace
} // namespace lumvane
