#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "LumvaneCore/Sessions/Project.h"

namespace lumvane {

// The project settings sheet: the name, icon and colour being chosen, and the field the keyboard
// is on. The arrows walk the fields and step through the icons and colours without wrapping round.
struct ProjectSettings {
    enum class Field { name, icon, colour };

    static constexpr std::array allFields{Field::name, Field::icon, Field::colour};

    Project project; // as stored, never changed here
    std::string name;
    Project::Icon icon;
    Project::Colour colour;
    Field field = Field::name;

    explicit ProjectSettings(Project project);

    void move(int by);
    // Steps the icon or colour in focus; false with the name in focus, true otherwise, also when
    // the step ran past the first or last one and nothing changed.
    [[nodiscard]] bool step(int by);
    void editName();
    void choose(Project::Icon chosen);
    void choose(Project::Colour chosen);
    // A name of only white space is no change.
    bool isChanged() const;

    friend bool operator==(const ProjectSettings&, const ProjectSettings&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::ProjectSettings> {
    std::size_t operator()(const lumvane::ProjectSettings& settings) const noexcept;
};
