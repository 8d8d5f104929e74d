#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lumvane::testing {

// The bytes of a file; empty when it cannot be read.
inline std::string contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace lumvane::testing
