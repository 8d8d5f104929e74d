#pragma once

#include <atomic>

#include "Lumvane/Shell/Updater.h"

namespace lumvane::testing {

// An updater whose three values the test sets, reporting each change on the calling thread as
// the real one may.
class TestUpdater : public Updater {
public:
    bool canCheckForUpdates() const override { return canCheck; }
    bool automaticallyChecksForUpdates() const override { return automatic; }
    void setAutomaticallyChecksForUpdates(bool on) override { change(Value::automaticallyChecksForUpdates, on); }
    bool sessionInProgress() const override { return inProgress; }
    void checkForUpdates() override { ++checks; }
    bool ownsActiveWindow() const override { return false; }

    void change(Value value, bool now) {
        (value == Value::canCheckForUpdates ? canCheck : value == Value::sessionInProgress ? inProgress : automatic) =
            now;
        tell(value, now);
    }
    std::atomic<bool> canCheck{true}, automatic{true}, inProgress{false};
    std::atomic<int> checks{0}; // the checks a person asked for
};

} // namespace lumvane::testing
