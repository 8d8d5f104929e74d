#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LumvaneCore/State/UpdateRefusal.h"

namespace lumvane {

// What the updater tells the application shell, always on the main thread.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;
    virtual void foundValidUpdate(const std::string& version) = 0;
    virtual void foundNoUpdate() = 0;
    virtual void aborted(UpdateRefusal refusal) = 0;
    virtual void willInstall(const std::string& version) = 0;
    virtual void willRelaunch() = 0;
    // The update is staged: the application is asked to quit as a quit sent by the updater's
    // relaunching helper (UpdateRelaunch::updaterIdentifier) is.
    virtual void relaunchRequested() = 0;
};

// The contract between the application and its updater: three observable values, a check, and
// whether a window of the updater's own is the active one (its keys are its own).
class Updater {
public:
    enum class Value { canCheckForUpdates, automaticallyChecksForUpdates, sessionInProgress };
    // Told of a value's new state, possibly on the updater's own thread.
    using Observer = std::function<void(Value value, bool now)>;

    virtual ~Updater() = default;
    virtual bool canCheckForUpdates() const = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool on) = 0;
    virtual bool sessionInProgress() const = 0;
    // Starts a check a person asked for; does nothing while no check can start.
    virtual void checkForUpdates() = 0;
    virtual bool ownsActiveWindow() const = 0;

    // The observer is told of changes as long as the returned token lives.
    [[nodiscard]] std::shared_ptr<const Observer> observe(Observer observer);

    UpdaterDelegate* delegate = nullptr;

protected:
    // Tells every live observer, on the calling thread.
    void tell(Value value, bool now);

private:
    std::mutex lock_; // guards observers_
    std::vector<std::weak_ptr<const Observer>> observers_;
};

} // namespace lumvane
