#pragma once

#include <string>

#include <gdkmm/rgba.h>

#include "LumvaneCore/Sessions/Project.h"

namespace lumvane {

// A project's icon as a glyph of our artwork and its colour as a fixed ink, for the list's
// project headers and the project sheet alike.
struct ProjectMark {
    ProjectMark() = delete;

    // The artwork file of the icon, such as "project-folder.svg".
    static std::string image(Project::Icon icon);
    static Gdk::RGBA colour(Project::Colour colour);
};

} // namespace lumvane
