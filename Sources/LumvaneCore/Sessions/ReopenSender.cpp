/*
 * Sorts a reopen request by its sender, so that a click on a notification can be kept from
 * bringing the main window back.
 */
#include "LumvaneCore/Sessions/ReopenSender.h"

#include <algorithm>

namespace lumvane {

ReopenSender reopenSender(std::optional<std::string_view> bundleIdentifier,
                          std::optional<std::string_view> processName) {
    // The dock is known by its identifier alone, so a missing process name does not matter here.
    if (bundleIdentifier == "com.apple.dock") return ReopenSender::dock;
    if (!processName) return ReopenSender::other;
    const bool notifying = std::find(reopenNotificationProcesses.begin(), reopenNotificationProcesses.end(),
                                     *processName) != reopenNotificationProcesses.end();
    return notifying ? ReopenSender::notifications : ReopenSender::other;
}

bool bringsTheMainWindowBack(ReopenSender sender) { return sender != ReopenSender::notifications; }

} // namespace lumvane
