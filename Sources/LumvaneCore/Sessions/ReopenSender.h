#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace lumvane {

// Who asked the application to reopen.
enum class ReopenSender { dock, notifications, other };

inline constexpr std::array allReopenSenders{ReopenSender::dock, ReopenSender::notifications, ReopenSender::other};

// The process names of the system's notification service.
inline constexpr std::array<std::string_view, 1> reopenNotificationProcesses{"usernoted"};

// The sender from the identifier and process name of the process that sent the reopen request;
// anybody unknown is other.
ReopenSender reopenSender(std::optional<std::string_view> bundleIdentifier,
                          std::optional<std::string_view> processName);

// A click on a notification shows its session; every other reopen brings the main window back too.
bool bringsTheMainWindowBack(ReopenSender sender);

} // namespace lumvane
