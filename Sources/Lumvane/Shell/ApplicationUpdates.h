#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Lumvane/SettingsWindow/SettingsUpdates.h"
#include "Lumvane/Shell/CommandFacts.h"
#include "Lumvane/Shell/MenuBar.h"
#include "Lumvane/Shell/SoftwareUpdater.h"
#include "LumvaneCore/Sessions/QuitRequest.h"
#include "LumvaneCore/State/UpdateRelaunch.h"

namespace lumvane {

// The application shell's side of the updater: made at launch only when an updater can be, it
// answers the updater's calls (the log, the relaunch record, the settings window's bridge), asks
// the application to quit for a relaunch, installs the staged update once the application has
// ended and starts the program again.
class ApplicationUpdates : public UpdaterDelegate {
public:
    // None for an information list without a feed (nothing logged), or with a bad key or a
    // program outside a writable install prefix (one notice logged).
    static std::unique_ptr<ApplicationUpdates> make(const std::optional<nlohmann::json>& information,
                                                    const std::string& executable, const QuitRequest& quitRequest,
                                                    std::function<void()> quit);
    ApplicationUpdates(UpdateConfiguration configuration, const QuitRequest& quitRequest, std::function<void()> quit);

    SoftwareUpdater& updater() { return updater_; }
    const std::shared_ptr<SettingsUpdates>& bridge() const { return bridge_; }
    UpdateRelaunch& relaunch() { return relaunch_; }
    // The open quit sheet's re-ask, once there is one; `quit` (given at making) asks the
    // application's quit flow for the relaunch.
    std::function<void()> reconsider;

    // The Check for Updates action.
    void checkForUpdates() { updater_.checkForUpdates(); }
    bool canCheckForUpdates() const { return updater_.canCheckForUpdates(); }
    // The Check for Updates command, in the menu and on the key road: live while a check can
    // start, and checking as the settings window's Check now does. The menu and the facts go
    // before this object.
    void offerThrough(MenuBar& menu, CommandFacts::Views& views);
    // At termination: a staged update is installed for an update quit, and for a person's quit
    // while the relaunch waits; never for a log out.
    void willTerminate(QuitDecision::Reason reason);
    // The program to start again once the application is gone, when an install was tried.
    std::optional<std::string> relaunchProgram() const { return updater_.relaunchProgram(); }

    void foundValidUpdate(const std::string& version) override;
    void foundNoUpdate() override;
    void aborted(UpdateRefusal refusal) override;
    void willInstall(const std::string& version) override;
    void willRelaunch() override;
    void relaunchRequested() override;

private:
    void answered();

    SoftwareUpdater updater_;
    std::shared_ptr<SettingsUpdates> bridge_;
    UpdateRelaunch relaunch_;
    const QuitRequest& quitRequest_;
    std::function<void()> quit_;
};

} // namespace lumvane
