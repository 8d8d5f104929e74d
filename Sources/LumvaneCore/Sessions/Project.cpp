/*
 * Builds a project around a standardized folder, answers whether a path falls under it, and turns
 * icons and colours into their stored words and back. The constructor standardizes the folder
 * once, so a later check has only the incoming path left to standardize. A word that names no case
 * gives none, which leaves the choice of a fallback to the caller.
 */
#include "LumvaneCore/Sessions/Project.h"

#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/Foundation/RawValue.h"
#include "LumvaneCore/Foundation/StandardPath.h"

namespace lumvane {

Project::Project(Uuid id, std::string_view directory, std::string name, Icon icon, Colour colour)
    : id(id), directory(StandardPath::standardized(directory)), name(std::move(name)), icon(icon), colour(colour) {}

bool Project::covers(std::string_view path) const { return coversStandardized(StandardPath::standardized(path)); }

bool Project::coversStandardized(std::string_view path) const { return StandardPath::isInside(path, directory); }

// ProjectStore writes these words to its file and reads them back through projectIcon, so renaming
// one makes projects stored with the old word come back with the default icon.
std::string_view rawValue(Project::Icon icon) {
    switch (icon) {
    case Project::Icon::folder: return "folder";
    case Project::Icon::terminal: return "terminal";
    case Project::Icon::hammer: return "hammer";
    case Project::Icon::flask: return "flask";
    case Project::Icon::book: return "book";
    case Project::Icon::globe: return "globe";
    case Project::Icon::bolt: return "bolt";
    case Project::Icon::star: return "star";
    }
    // Reached only by a value outside the enum.
    return {};
}

std::optional<Project::Icon> projectIcon(std::string_view raw) { return caseWithRawValue(Project::allIcons, raw); }

std::string_view rawValue(Project::Colour colour) {
    switch (colour) {
    case Project::Colour::graphite: return "graphite";
    case Project::Colour::red: return "red";
    case Project::Colour::orange: return "orange";
    case Project::Colour::yellow: return "yellow";
    case Project::Colour::green: return "green";
    case Project::Colour::blue: return "blue";
    case Project::Colour::purple: return "purple";
    case Project::Colour::pink: return "pink";
    }
    return {};
}

std::optional<Project::Colour> projectColour(std::string_view raw) {
    return caseWithRawValue(Project::allColours, raw);
}

} // namespace lumvane

// Hashes the same five fields that equality compares, so equal projects hash alike.
std::size_t std::hash<lumvane::Project>::operator()(const lumvane::Project& project) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, project.id);
    lumvane::hashCombine(seed, project.directory);
    lumvane::hashCombine(seed, project.name);
    lumvane::hashCombine(seed, project.icon);
    lumvane::hashCombine(seed, project.colour);
    return seed;
}
