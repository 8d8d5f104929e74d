#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "LumvaneCore/Sessions/QuitDecision.h"

namespace lumvane {

// Remembers that an update is installing and relaunching the application, so that the quits the
// relaunch causes count as update quits rather than a person's.
struct UpdateRelaunch {
    std::optional<std::string> version; // display version of the update being installed
    bool announced = false;      // the updater said it will relaunch, and no quit has consumed that yet
    bool waiting = false;        // a relaunch is under way, until the update aborts
    bool reusesQuestion = false; // the quit question was open when the relaunch was announced

    // The identifier the updater's relaunching helper sends its quit request under.
    static constexpr std::string_view updaterIdentifier = "app.lumvane.Lumvane.Updater";

    void willInstall(std::string displayVersion) { version = std::move(displayVersion); }
    void willRelaunch(bool reusingQuestion);
    // The reason to decide a quit on: an announced relaunch turns a person's quit into an update,
    // once.
    QuitDecision::Reason reason(QuitDecision::Reason event);
    // A quit request with the identifier of whoever sent it. None when the quit question that was
    // open at the announcement handles this quit and nothing new is to be done.
    std::optional<QuitDecision::Reason> quitEvent(QuitDecision::Reason reason,
                                                  std::optional<std::string_view> senderIdentifier);
    void aborted() { *this = UpdateRelaunch(); }

    std::string_view verb() const { return waiting ? "Updating" : "Quitting"; }

    friend bool operator==(const UpdateRelaunch&, const UpdateRelaunch&) = default;
};

} // namespace lumvane
