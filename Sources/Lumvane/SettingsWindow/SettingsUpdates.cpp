#include "Lumvane/SettingsWindow/SettingsUpdates.h"

#include <glib.h>

namespace lumvane {

namespace {

struct Posted {
    std::weak_ptr<SettingsUpdates> bridge;
    std::function<void(SettingsUpdates&)> work;
};

gboolean runPosted(gpointer data) {
    auto* posted = static_cast<Posted*>(data);
    if (const auto bridge = posted->bridge.lock()) posted->work(*bridge);
    return G_SOURCE_REMOVE;
}

void freePosted(gpointer data) { delete static_cast<Posted*>(data); }

} // namespace

std::shared_ptr<SettingsUpdates> SettingsUpdates::make(Updater& controller) {
    std::shared_ptr<SettingsUpdates> bridge(new SettingsUpdates(controller));
    bridge->observe();
    return bridge;
}

void SettingsUpdates::observe() {
    const std::weak_ptr<SettingsUpdates> weak = weak_from_this();
    const std::thread::id mainThread = mainThread_;
    observations.push_back(controller.observe([weak, mainThread](Updater::Value value, bool now) {
        onMain(weak, mainThread, [value, now](SettingsUpdates& bridge) { bridge.notice(value, now); });
    }));
}

void SettingsUpdates::notice(Updater::Value value, bool now) {
    if (value == Updater::Value::sessionInProgress) session.sessionChanged(now);
    if (changed) changed();
}

// g_main_context_invoke would run the work on the calling thread whenever the main thread is not
// turning the loop at that moment, so work from another thread always goes through an idle source.
void SettingsUpdates::onMain(const std::weak_ptr<SettingsUpdates>& bridge, std::thread::id mainThread,
                             std::function<void(SettingsUpdates&)> work) {
    if (std::this_thread::get_id() == mainThread) {
        if (const auto live = bridge.lock()) work(*live);
        return;
    }
    g_idle_add_full(G_PRIORITY_DEFAULT, runPosted, new Posted{bridge, std::move(work)}, freePosted);
}

} // namespace lumvane
