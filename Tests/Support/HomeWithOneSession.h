#pragma once

#include <gtest/gtest.h>

#include <functional>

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
        SessionStore store(SessionStore::defaultPath());
        store.record({Session(id(1), SessionKind::terminal, home().string())}, id(1), {});
        ASSERT_TRUE(store.writeIfNeeded());
    }

    // Runs the program's delegate (of the test build's identifier) until it ends, and answers its
    // status; `launched` runs once, when launching has finished.
    static int runDelegate(const std::function<void(AppDelegate&)>& launched) {
        return testing::runDelegate([&](AppDelegate& delegate, Gtk::Application&) { launched(delegate); });
    }
};

} // namespace lumvane::testing
