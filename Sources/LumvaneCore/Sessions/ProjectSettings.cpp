/*
 * Holds the edits of a project apart from the stored one until they are saved elsewhere. The
 * constructor fills the editable values from the project, moving and stepping change them within
 * the bounds of their lists, and isChanged compares them with the stored project.
 */
#include "LumvaneCore/Sessions/ProjectSettings.h"

#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/Foundation/StepThrough.h"
#include "LumvaneCore/Foundation/UnicodeText.h"

namespace lumvane {

// Inside the initializers the name means the parameter, which is copied and not moved, so the
// later ones can still read it.
ProjectSettings::ProjectSettings(Project project)
    : project(project), name(project.name), icon(project.icon), colour(project.colour) {}

void ProjectSettings::move(int by) { field = stepThrough(allFields, field, by).value_or(field); }

bool ProjectSettings::step(int by) {
    switch (field) {
    case Field::name: return false;
    case Field::icon: icon = stepThrough(Project::allIcons, icon, by).value_or(icon); return true;
    case Field::colour: colour = stepThrough(Project::allColours, colour, by).value_or(colour); return true;
    }
    return false;
}

void ProjectSettings::editName() { field = Field::name; }

// Choosing also moves the focus, so the next step goes on from the chosen icon.
void ProjectSettings::choose(Project::Icon chosen) {
    icon = chosen;
    field = Field::icon;
}

void ProjectSettings::choose(Project::Colour chosen) {
    colour = chosen;
    field = Field::colour;
}

bool ProjectSettings::isChanged() const {
    // Trims as ProjectStore::update does, so " Web " typed over "Web" is no change.
    const std::string typed = UnicodeText::trimmingWhiteSpace(name);
    return (typed.empty() ? project.name : typed) != project.name || icon != project.icon ||
           colour != project.colour;
}

} // namespace lumvane

std::size_t std::hash<lumvane::ProjectSettings>::operator()(const lumvane::ProjectSettings& settings) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, settings.project);
    lumvane::hashCombine(seed, settings.name);
    lumvane::hashCombine(seed, settings.icon);
    lumvane::hashCombine(seed, settings.colour);
    lumvane::hashCombine(seed, settings.field);
    return seed;
}
