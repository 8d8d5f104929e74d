/*
 * Gives tests an AppModel that lives on a temporary home and state folder and records what it
 * reports. SetUp points the environment at the folder; a test then writes projects and sessions to
 * disk with the store helpers, and launch builds a model on top of them and hooks its callbacks to
 * shared counters. Storing comes before launching, and launching again acts as a restart on the
 * same folder. Tests that need a live shell put a session in a real window and wait on the GTK
 * loop until it has started.
 */
#pragma once

// A model on a temporary state folder and home, with what it tells recorded, for the model's
// window tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtkmm/window.h>

#include "Lumvane/Model/AppModel.h"
#include "LumvaneCore/Sessions/ProjectStore.h"
#include "LumvaneCore/Sessions/SessionStore.h"
#include "LumvaneCore/State/StateFile.h"
#include "Support/GtkLoop.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/TemporaryFolder.h"

namespace lumvane::testing {

namespace fs = std::filesystem;

using Report = ProgramStatus::Report;
using State = ProgramStatus::State;

const Report blocked{State::blocked, {}, ProgramStatus::Blocker::permission};
const Report working{State::working};

// What the model told, in order.
struct Heard {
    // The counts run on across launches within one test, so a test that restarts the model
    // compares against what was there before.
    int waiting = 0;
    int listMoved = 0;
    int titles = 0;
    std::vector<Uuid> started;
    std::vector<Uuid> stopped;
    int textSizes = 0;
    int scales = 0;
    int banners = 0;
};

class AppModelFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startGtk(); }

    // A variable that is set is saved before it is overwritten, and the redirection is in place
    // before a test can make a store or a model.
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME"})
            if (const char* value = std::getenv(name))
                saved_.emplace_back(name, value);
        fs::create_directories(home());
        setenv("HOME", home().c_str(), 1);
        setenv("XDG_DATA_HOME", (folder_.path() / "data").c_str(), 1);
        fs::create_directories(projectFolder());
        fs::create_directories(otherFolder());
    }

    // The model ends its sessions and is destroyed here, while the temporary folder, the windows
    // and the members its callbacks write to still exist.
    void TearDown() override {
        if (model_)
            model_->endAll();
        model_.reset();
        for (const auto& [name, value] : saved_)
            setenv(name.c_str(), value.c_str(), 1);
    }

    fs::path home() const { return folder_.path() / "home"; }
    fs::path projectFolder() const { return home() / "app"; }
    fs::path otherFolder() const { return home() / "other"; }
    fs::path inner() const { return projectFolder() / "inner"; }
    fs::path state() const { return StateFile::folder(); }

    // File names without their paths. A state folder that does not exist yet gives an empty set,
    // where iterating it would throw.
    std::set<std::string> stateFiles() const {
        std::set<std::string> found;
        if (fs::exists(state()))
            for (const auto& entry : fs::directory_iterator(state()))
                found.insert(entry.path().filename().string());
        return found;
    }
    // A missing or malformed file makes parse throw, which fails the test.
    nlohmann::json json(const std::string& name) const {
        std::ifstream in(state() / name);
        return nlohmann::json::parse(in);
    }

    // Writes through a store of its own, so the project is on disk before launch. The order of
    // calls becomes the order of the projects in the list.
    Project storeProject(const fs::path& directory) {
        ProjectStore projects(ProjectStore::defaultPath());
        const auto made = projects.add(directory.string(), Project::Icon::folder, Project::Colour::graphite);
        EXPECT_TRUE(made && projects.writeIfNeeded());
        return *made;
    }
    // Recording may leave nothing to write, and that counts as success; only a write that was
    // needed and failed is an error.
    void storeSessions(const std::vector<Session>& sessions, std::optional<Uuid> current = std::nullopt,
                       const JoinedRows& joined = {}) {
        SessionStore store(SessionStore::defaultPath());
        store.record(sessions, current, joined);
        EXPECT_TRUE(!store.needsWriting() || store.writeIfNeeded());
    }
    Session terminal(std::uint8_t number, const fs::path& directory, bool stopped = false) const {
        return Session(id(number), SessionKind::terminal, directory.string(), std::nullopt, stopped);
    }

    // The old model's sessions are ended before the new model is built. Events are recorded from
    // construction on, since their sink is a constructor argument, but the counters in heard_
    // start only once the callbacks below are set.
    AppModel& launch() {
        if (model_)
            model_->endAll();
        model_ = std::make_unique<AppModel>([this](const Diagnostics::Event& event) { events_.push_back(event); },
                                            [this] { return families_; });
        auto& model = *model_;
        model.onWaiting = [this] { ++heard_.waiting; };
        model.onListMoved = [this] { ++heard_.listMoved; };
        model.onTitle = [this] { ++heard_.titles; };
        model.onStartedWaiting = [this](const AppModel::SessionPointer& session) { heard_.started.push_back(session->session.id); };
        model.onStoppedWaiting = [this](const Uuid& session) { heard_.stopped.push_back(session); };
        model.onTextSize = [this] { ++heard_.textSizes; };
        model.onInterfaceScale = [this] { ++heard_.scales; };
        model.onWaitingBanners = [this] { ++heard_.banners; };
        return model;
    }

    // Looks the session up in the running model, so launch must come first; null when no session
    // has that id.
    AppModel::SessionPointer session(std::uint8_t number) const {
        for (const auto& each : model_->sessions())
            if (each->session.id == id(number))
                return each;
        return nullptr;
    }

    // The ids of the model's sessions, in its order.
    std::vector<Uuid> order() const {
        std::vector<Uuid> found;
        for (const auto& each : model_->sessions())
            found.push_back(each->session.id);
        return found;
    }

    // X, A, B, C, Y of the app project, with A, B and C one joined row, and Z alone in the other.
    AppModel& launchWithARow() {
        // Sessions 1 to 6 stand for X, A, B, C, Y and Z. Session 1 is current, while the joined
        // row 2, 3, 4 has its own focus on 2.
        fs::create_directories(inner());
        storeProject(projectFolder());
        storeProject(otherFolder());
        storeSessions({terminal(1, projectFolder()), terminal(2, projectFolder()), terminal(3, projectFolder()),
                       terminal(4, projectFolder()), terminal(5, projectFolder()), terminal(6, otherFolder())},
                      id(1), JoinedRows({PaneTree(id(50), right(0.5, pane(2), right(0.5, pane(3), pane(4))), id(2))}));
        return launch();
    }

    // Two sessions of one project, the first current.
    AppModel& launchWithTwo() {
        storeProject(projectFolder());
        storeSessions({terminal(1, projectFolder()), terminal(2, projectFolder())}, id(1));
        return launch();
    }

    // Starts a restored session in a window of its own, as its pane would.
    void show(const AppModel::SessionPointer& shown) {
        // The terminal has to be mapped before it is started, and the wait afterwards lasts until
        // the shell has sent its first byte. A failed ASSERT returns from this function only, so
        // callers have to check the outcome themselves.
        auto window = std::make_unique<Gtk::Window>();
        window->set_default_size(400, 300);
        window->set_child(*shown->terminal());
        window->present();
        ASSERT_TRUE(spinUntil([&] { return shown->terminal()->get_mapped(); }));
        shown->start(std::nullopt, {"HOME=" + home().string(), "PATH=/usr/bin:/bin", "SHELL=/bin/sh", "LANG=C.UTF-8"});
        ASSERT_TRUE(spinUntil([&] { return shown->tenure().started.has_value() && shown->lastByteAt(); }));
        windows_.push_back(std::move(window));
    }

    // The first session, started and waiting; none when it could not be.
    AppModel::SessionPointer waitingShell() {
        // Start and waiting state are checked again because a failure inside show does not stop
        // this method.
        const auto one = session(1);
        show(one);
        model_->heard(blocked, one);
        return one->tenure().started && one->session.isWaiting ? one : nullptr;
    }

    TemporaryFolder folder_;
    std::vector<std::pair<std::string, std::string>> saved_;
    std::unique_ptr<AppModel> model_;
    // Keeps the windows of shown sessions open until the fixture goes, which is after TearDown has
    // destroyed the model.
    std::vector<std::unique_ptr<Gtk::Window>> windows_;
    std::vector<Diagnostics::Event> events_;
    std::vector<std::string> families_; // what the model is told is installed
    Heard heard_;
};

} // namespace lumvane::testing
