#pragma once

#include <string_view>

namespace lumvane {

// The program's fixed identifier: the log subsystem, the GApplication and desktop file id, and the
// bundle identifier the state folder's name is checked against. It is built in, never read from
// Info.json, so a differently identified build still logs under the same name.
inline constexpr std::string_view applicationIdentifier = "app.lumvane.Lumvane";
// The test build's identifier: the program's own followed by this.
inline constexpr std::string_view fixtureSuffix = ".fixture";

} // namespace lumvane
