#pragma once

#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include <gtkmm/application.h>

#include "Lumvane/Shell/AppDelegate.h"
#include "Support/GtkLoop.h"

namespace lumvane::testing {

using DelegateStep = std::function<void(AppDelegate&, Gtk::Application&)>;

// Runs the program's delegate (of the test build's identifier) in this process until it ends,
// with `launched` called once, when launching has finished and the first session is made, and `prepared` before the application
// starts; the exit status. Non-unique: tests on a shared bus must not reach each other.
inline int runDelegate(const DelegateStep& launched, const DelegateStep& prepared = {}) {
    auto application = Gtk::Application::create("app.lumvane.Lumvane.fixture", Gio::Application::Flags::NON_UNIQUE);
    AppDelegate delegate(application);
    if (prepared)
        prepared(delegate, *application);
    bool ran = false;
    application->signal_activate().connect([&] {
        if (std::exchange(ran, true))
            return;
        // A start that restored nothing makes its first session once the login shell has answered.
        EXPECT_TRUE(spinUntil([&] { return !delegate.awaitsTheFirstSession(); }));
        launched(delegate, *application);
    });
    const int status = delegate.run(0, nullptr);
    EXPECT_TRUE(ran);
    return status;
}

} // namespace lumvane::testing
