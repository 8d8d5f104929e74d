#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumvane {

// Paths are standardized before they are compared or stored, so one folder has one spelling.
struct StandardPath {
    // Expands a leading "~" or "~/" to home, drops "." parts, empty parts and the trailing "/",
    // and resolves ".." against the part before it ("/.." stays "/"; a relative path keeps the
    // ".." it cannot resolve). Symbolic links are not followed.
    static std::string standardized(std::string_view path, std::string_view home);
    // The same, with the home folder of this process.
    static std::string standardized(std::string_view path);
    // Whether path is folder itself or lies below it: equal, or folder followed by "/".
    static bool isInside(std::string_view path, std::string_view folder);
    // The path with every symbolic link, "." and ".." resolved against the file system (realpath);
    // none when some part of it does not exist or cannot be read.
    static std::optional<std::string> resolved(const std::string& path);
    // The non-empty parts between the slashes, in order.
    static std::vector<std::string_view> parts(std::string_view path);
    // The path with the home folder at its start written as "~": "~" for the home itself, "~/..."
    // inside it; any other path, "/home/me2" beside "/home/me" included, as it is.
    static std::string abbreviatingHome(std::string_view path, std::string_view home);
    static std::string abbreviatingHome(std::string_view path);
    // $HOME when it is an absolute path (a relative one names no folder of its own), else the
    // password database's home folder, else "/".
    static std::string homeFolder();
    // The folder of this process's own program; empty when /proc/self/exe cannot be read.
    static std::string executableFolder();
};

} // namespace lumvane
