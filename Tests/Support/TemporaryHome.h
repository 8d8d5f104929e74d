#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Support/TemporaryFolder.h"

namespace lumvane::testing {

// A test's own home, data folder (and so state folder) and login shell, for tests that run the
// program's delegate in this process; the process's own are put back afterwards.
class TemporaryHome : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "SHELL"})
            if (const char* value = std::getenv(name))
                saved_.emplace_back(name, value);
        std::filesystem::create_directories(home());
        setenv("HOME", home().c_str(), 1);
        setenv("XDG_DATA_HOME", (folder_.path() / "data").c_str(), 1);
        setenv("SHELL", "/bin/sh", 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_)
            setenv(name.c_str(), value.c_str(), 1);
    }

    std::filesystem::path home() const { return folder_.path() / "home"; }

    TemporaryFolder folder_;

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

} // namespace lumvane::testing
