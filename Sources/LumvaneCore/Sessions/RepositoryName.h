#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lumvane {

// The proposed name of a project from its folder: as many trailing folder names as tell it apart
// from the other folders that end in the same name.
struct RepositoryName {
    // The last path component; the path itself when that is empty. The root's is "/".
    static std::string name(std::string_view path);
    // Each distinct path with its label. The labels do not depend on the order of the paths.
    static std::map<std::string, std::string> labels(const std::vector<std::string>& paths);
};

} // namespace lumvane
