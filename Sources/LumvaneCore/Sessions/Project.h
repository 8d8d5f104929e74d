#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "LumvaneCore/Foundation/Uuid.h"

namespace lumvane {

// A folder on disk with a name, an icon and a colour. Sessions store no project: a session
// belongs to the deepest project whose folder covers its own.
struct Project {
    enum class Icon { folder, terminal, hammer, flask, book, globe, bolt, star };
    static constexpr std::array allIcons{Icon::folder, Icon::terminal, Icon::hammer, Icon::flask,
                                         Icon::book,   Icon::globe,    Icon::bolt,   Icon::star};
    static constexpr Icon defaultIcon = Icon::folder;

    enum class Colour { graphite, red, orange, yellow, green, blue, purple, pink };
    static constexpr std::array allColours{Colour::graphite, Colour::red,  Colour::orange, Colour::yellow,
                                           Colour::green,    Colour::blue, Colour::purple, Colour::pink};
    static constexpr Colour defaultColour = Colour::graphite;

    Uuid id;
    std::string directory; // always standardized
    std::string name;
    Icon icon = defaultIcon;
    Colour colour = defaultColour;

    // The folder is standardized; the name is kept as given.
    Project(Uuid id, std::string_view directory, std::string name, Icon icon, Colour colour);

    // Whether the path, once standardized, is the folder or lies inside it. Plain text
    // comparison: no case folding, no symbolic links.
    bool covers(std::string_view path) const;
    // The same for a path that is standardized already.
    bool coversStandardized(std::string_view path) const;

    friend bool operator==(const Project&, const Project&) = default;
};

std::string_view rawValue(Project::Icon icon);
std::optional<Project::Icon> projectIcon(std::string_view raw);
std::string_view rawValue(Project::Colour colour);
std::optional<Project::Colour> projectColour(std::string_view raw);

} // namespace lumvane

template <>
struct std::hash<lumvane::Project> {
    std::size_t operator()(const lumvane::Project& project) const noexcept;
};
