/*
 * Joins the two optional texts into one line, with the build in parentheses and a space only
 * between two present parts.
 */
#include "LumvaneCore/State/UpdateControls.h"

namespace lumvane {

std::string versionLine(const std::optional<std::string>& shortVersion, const std::optional<std::string>& build) {
    const std::string built = build ? "(" + *build + ")" : std::string();
    if (!shortVersion) return built;
    return build ? *shortVersion + " " + built : *shortVersion;
}

} // namespace lumvane
