#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <sys/types.h>
#include <vector>

#include "Lumvane/Actions/ActionRoutines.h"
#include "Lumvane/Shell/AppDelegate.h"
#include "Support/GtkLoop.h"

namespace lumvane::testing {

// The running delegate's session of that id; none when it has none.
inline AppModel::SessionPointer session(AppDelegate& delegate, const Uuid& id) {
    return delegate.actions()->routines.session(id);
}

// The model's sessions, in its order.
inline std::vector<Uuid> order(AppDelegate& delegate) {
    std::vector<Uuid> found;
    for (const auto& each : delegate.model().sessions())
        found.push_back(each->session.id);
    return found;
}

// Starts a session that is not shown, as its pane would once shown; its shell's pid.
inline pid_t started(const AppModel::SessionPointer& session) {
    ActionRoutines::start(session, std::nullopt);
    EXPECT_TRUE(spinUntil([&] { return session->tenure().started.has_value() && session->lastByteAt(); }));
    return session->tenure().started ? session->tenure().started->pid : 0;
}

} // namespace lumvane::testing
