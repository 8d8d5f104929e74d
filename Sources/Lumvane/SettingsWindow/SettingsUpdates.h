#pragma once

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "Lumvane/Shell/Updater.h"
#include "LumvaneCore/State/UpdateControls.h"
#include "LumvaneCore/State/UpdateSession.h"

namespace lumvane {

// The bridge between the updater and the settings window: it watches the updater's three values,
// brings every change to the main thread and runs `changed`, and remembers whether the update
// session in progress has been answered, which tells a running check from a finished one.
// Used on the main thread, the one it is made on.
class SettingsUpdates : public std::enable_shared_from_this<SettingsUpdates> {
public:
    static std::shared_ptr<SettingsUpdates> make(Updater& controller);

    // Run on the main thread after every observed change; the settings window sets it to its redraw.
    std::function<void()> changed;
    Updater& controller;
    // Keep the observations alive exactly as long as the bridge.
    std::vector<std::shared_ptr<const Updater::Observer>> observations;
    UpdateSession session;

    UpdateControls controls() const {
        return session.controls(controller.canCheckForUpdates(), controller.sessionInProgress());
    }

private:
    explicit SettingsUpdates(Updater& controller) : controller(controller) {}
    void observe();
    void notice(Updater::Value value, bool now);
    // Runs the work at once on the main thread; from any other thread, on a later turn of the main
    // loop, and not at all once the bridge is gone.
    static void onMain(const std::weak_ptr<SettingsUpdates>& bridge, std::thread::id mainThread,
                       std::function<void(SettingsUpdates&)> work);

    std::thread::id mainThread_ = std::this_thread::get_id();
};

} // namespace lumvane
