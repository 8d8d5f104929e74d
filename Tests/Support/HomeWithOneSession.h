#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include <gtkmm/application.h>

#include "Lumvane/Shell/AppDelegate.h"
#include "LumvaneCore/Sessions/ProjectStore.h"
#include "LumvaneCore/Sessions/SessionStore.h"
#include "Support/DelegateRun.h"
#include "Support/GtkLoop.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/TemporaryHome.h"

namespace lumvane::testing {

// A test's own home holding one project with one stored plain session, id(1), in the home folder:
// what a delegate run in the test restores.
class HomeWithOneSession : public TemporaryHome {
protected:
    static void SetUpTestSuite() { startGtk(); }

    void SetUp() override {
        TemporaryHome::SetUp();
        ProjectStore projects(ProjectStore::defaultPath());
        ASSERT_TRUE(projects.add(home().string(), Project::Icon::folder, Project::Colour::graphite));
        ASSERT_TRUE(projects.writeIfNeeded());
        storeTerminals(1);
    }

    // The stored sessions become plain terminals id(1) to id(count) in the home folder, the first
    // of them current.
    void storeTerminals(std::uint8_t count) const {
        std::vector<Session> sessions;
        for (std::uint8_t number = 1; number <= count; ++number)
            sessions.emplace_back(id(number), SessionKind::terminal, home().string());
        SessionStore store(SessionStore::defaultPath());
        store.record(sessions, id(1), {});
        ASSERT_TRUE(store.writeIfNeeded());
    }

    // Runs the program's delegate (of the test build's identifier) until it ends, and answers its
    // status; `launched` runs once, when launching has finished.
    static int runDelegate(const std::function<void(AppDelegate&)>& launched) {
        return testing::runDelegate([&](AppDelegate& delegate, Gtk::Application&) { launched(delegate); });
    }
};

} // namespace lumvane::testing
