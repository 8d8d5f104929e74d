#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "LumvaneCore/Panes/JoinedRows.h"
#include "LumvaneCore/Sessions/ProjectStore.h"
#include "LumvaneCore/Sessions/Session.h"
#include "LumvaneCore/Sessions/SessionStore.h"
#include "LumvaneCore/State/StateFile.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/TemporaryFolder.h"

namespace lumvane::testing {

// A home of the test's own for the main window's tests: HOME, XDG_DATA_HOME (the state folder)
// and SHELL point into a temporary folder while the value lives, with the projects and sessions
// the test stores there before it launches a model.
class MainWindowHome {
public:
    MainWindowHome() {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "SHELL"})
            if (const char* value = std::getenv(name))
                saved_.emplace_back(name, value);
            else
                unset_.push_back(name);
        std::filesystem::create_directories(home());
        setenv("HOME", home().c_str(), 1);
        setenv("XDG_DATA_HOME", (folder_.path() / "data").c_str(), 1);
        useShell("#!/bin/sh\nexec sleep 60\n");
    }
    ~MainWindowHome() {
        for (const auto& [name, value] : saved_)
            setenv(name.c_str(), value.c_str(), 1);
        for (const char* name : unset_)
            unsetenv(name);
    }
    MainWindowHome(const MainWindowHome&) = delete;
    MainWindowHome& operator=(const MainWindowHome&) = delete;

    std::filesystem::path home() const { return folder_.path() / "home"; }
    std::filesystem::path folder() const { return folder_.path(); }
    std::filesystem::path state() const { return StateFile::folder(); }
    std::filesystem::path stateFile(const std::string& name) const { return state() / name; }
    std::string contents(const std::string& name) const {
        std::ifstream in(stateFile(name));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The login shell the sessions start: a script of the test's own.
    void useShell(const std::string& script) {
        const auto shell = folder_.path() / "shell";
        std::ofstream(shell) << script;
        std::filesystem::permissions(shell, std::filesystem::perms::owner_all);
        setenv("SHELL", shell.c_str(), 1);
    }

    // A project for the folder below home, made when missing.
    Project project(const std::string& name) {
        const auto directory = home() / name;
        std::filesystem::create_directories(directory);
        ProjectStore projects(ProjectStore::defaultPath());
        const auto made = projects.add(directory.string(), Project::Icon::folder, Project::Colour::graphite);
        EXPECT_TRUE(made && projects.writeIfNeeded());
        return *made;
    }
    // Plain terminal sessions numbered as the builders number ids, in the project's folder.
    void sessions(const std::vector<std::pair<std::uint8_t, std::string>>& numbered, std::optional<Uuid> current,
                  const JoinedRows& joined = {}) {
        std::vector<Session> stored;
        for (const auto& [number, folder] : numbered)
            stored.emplace_back(id(number), SessionKind::terminal, (home() / folder).string());
        SessionStore store(SessionStore::defaultPath());
        store.record(stored, current, joined);
        EXPECT_TRUE(!store.needsWriting() || store.writeIfNeeded());
    }

private:
    TemporaryFolder folder_;
    std::vector<std::pair<std::string, std::string>> saved_;
    std::vector<const char*> unset_;
};

} // namespace lumvane::testing
