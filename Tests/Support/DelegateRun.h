#pragma once

#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include <gtkmm/application.h>

#include "Lumvane/Shell/AppDelegate.h"
#include "Support/GtkLoop.h"

namespace lumvane::testing {

using DelegateStep = std::function<void(AppDelegate&, Gtk::Application&)>;

// Runs the program's delegate in this process until it quits, with `launched` called once its
// main window is mapped and `prepared` before the application starts; the exit status.
// Non-unique: tests on a shared bus must not reach each other.
inline int runDelegate(const DelegateStep& launched, const DelegateStep& prepared = {}) {
    auto application = Gtk::Application::create("app.lumvane.Lumvane.fixture", Gio::Application::Flags::NON_UNIQUE);
    AppDelegate delegate(application);
    if (prepared)
        prepared(delegate, *application);
    bool ran = false;
    application->signal_activate().connect([&] {
        if (std::exchange(ran, true))
            return;
        EXPECT_TRUE(spinUntil([&] { return delegate.window()->get_mapped(); }));
        launched(delegate, *application);
    });
    const int status = delegate.run(0, nullptr);
    EXPECT_TRUE(ran);
    return status;
}

} // namespace lumvane::testing
