#pragma once

#include <array>
#include <optional>
#include <string>

namespace lumvane {

// The state of the update controls in the settings window.
enum class UpdateControls {
    unavailable, // the application has no updater
    ready,       // a check can start
    checking,    // no check can start now
};

inline constexpr std::array allUpdateControls{UpdateControls::unavailable, UpdateControls::ready,
                                              UpdateControls::checking};

// The version line under the update controls: "1.2 (345)", "1.2", "(345)", or the empty text.
std::string versionLine(const std::optional<std::string>& shortVersion, const std::optional<std::string>& build);

} // namespace lumvane
