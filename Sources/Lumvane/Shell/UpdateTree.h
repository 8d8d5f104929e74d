#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LumvaneCore/Foundation/FileDescriptor.h"

namespace lumvane {

// Walks of the updater's folders by descriptor, one component at a time and never through a
// symbolic link, so nothing in a staged or installed tree can lead a write or a removal elsewhere.
struct UpdateTree {
    using Components = std::vector<std::string>;

    // A folder below the given one; invalid when it is missing, a link or no folder.
    static FileDescriptor folder(int parent, std::string_view name);
    // The folder at the path's parent components below root, made (0755) where missing; each
    // folder made is added to made, in order, as a path below root. Invalid on failure.
    static FileDescriptor parentOf(int root, const Components& path, std::vector<std::string>* made);
    // Removes the entry below the folder and, for a folder, everything in it; links are removed,
    // never followed. True when nothing is left.
    static bool remove(int parent, std::string_view name);
    // The regular files below root as paths, sorted; false when something else than files and
    // folders is there.
    static bool files(int root, std::vector<std::string>& paths);
    // The names in a folder, without "." and "..", sorted; none when it cannot be listed.
    static std::optional<std::vector<std::string>> names(int folder);
    // The components of a path of ours ("a/b/c").
    static Components split(std::string_view path);
    static std::string joined(const Components& components, std::size_t count);
};

} // namespace lumvane
