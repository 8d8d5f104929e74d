/*
 * Turns the updater's calls into log entries, steps of the relaunch record and a refresh of the
 * settings bridge. Each callback but relaunchRequested(), which only asks for the quit, ends in
 * answered(), so the bridge is told after the record has moved on. Installing waits for
 * willTerminate(), which reads what those callbacks left in the record.
 */
#include "Lumvane/Shell/ApplicationUpdates.h"

#include <nlohmann/json.hpp>

#include "LumvaneCore/State/Diagnostics.h"
#include "LumvaneCore/State/StateFile.h"

namespace lumvane {

std::unique_ptr<ApplicationUpdates> ApplicationUpdates::make(const std::optional<nlohmann::json>& information,
                                                             const std::string& executable,
                                                             const QuitRequest& quitRequest,
                                                             std::function<void()> quit) {
    std::optional<std::string> notice;
    auto configuration = UpdateConfiguration::make(information, executable, notice);
    // Logged before the early return, so a configuration that could not be made still leaves its
    // reason behind.
    if (notice) Diagnostics::record(Diagnostics::updaterNotMade(*notice));
    if (!configuration) return nullptr;
    return std::make_unique<ApplicationUpdates>(std::move(*configuration), quitRequest, std::move(quit));
}

ApplicationUpdates::ApplicationUpdates(UpdateConfiguration configuration, const QuitRequest& quitRequest,
                                       std::function<void()> quit)
    : updater_(std::move(configuration), StateFile::path(UpdateSchedule::fileName)),
      bridge_(SettingsUpdates::make(updater_)), quitRequest_(quitRequest), quit_(std::move(quit)) {
    // The updater is the first member made and the bridge is built from it. It gets its delegate
    // only here, when the relaunch record and the quit hook that its calls use exist.
    updater_.delegate = this;
}

void ApplicationUpdates::answered() {
    bridge_->session.answer(updater_.sessionInProgress());
    if (bridge_->changed) bridge_->changed();
}

void ApplicationUpdates::foundValidUpdate(const std::string& version) {
    Diagnostics::record(Diagnostics::updateFound(version));
    answered();
}

void ApplicationUpdates::foundNoUpdate() {
    Diagnostics::record(Diagnostics::updateNotFound());
    answered();
}

void ApplicationUpdates::aborted(UpdateRefusal refusal) {
    Diagnostics::record(Diagnostics::updateAborted(updateRefusalDomain, static_cast<std::int64_t>(refusal)));
    relaunch_.aborted();
    // The hook runs after the record has changed, so whatever it reads there is current.
    if (reconsider) reconsider();
    answered();
}

void ApplicationUpdates::willInstall(const std::string& version) {
    relaunch_.willInstall(version);
    answered();
}

void ApplicationUpdates::willRelaunch() {
    relaunch_.willRelaunch(quitRequest_.phase() == QuitRequest::Phase::asking());
    if (reconsider) reconsider();
    answered();
}

// The relaunch quits as the updater's helper would: a quit sent under its identifier, through the
// application's quit flow.
void ApplicationUpdates::relaunchRequested() {
    if (quit_) quit_();
}

void ApplicationUpdates::offerThrough(MenuBar& menu, CommandFacts::Views& views) {
    views.updaterCanCheck = [this] { return canCheckForUpdates(); };
    menu.fill(Action::checkForUpdates, [this](const CommandInvocation&, const ChordFront::Target&) { checkForUpdates(); });
}

void ApplicationUpdates::willTerminate(QuitDecision::Reason reason) {
    // The relaunch record matters only to a person's quit: with nothing waiting, such a quit
    // leaves the staged update alone, while an update quit installs without asking the record.
    const bool updating = reason == QuitDecision::Reason::update ||
                          (reason == QuitDecision::Reason::person && relaunch_.waiting);
    if (updating) updater_.installStaged();
}

} // namespace lumvane
