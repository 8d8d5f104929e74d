#pragma once

#include <array>
#include <cstdio>
#include <string>

namespace lumvane::testing {

// What a shell command prints; "failed" added when it exits unsuccessfully.
inline std::string outputOf(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "failed";
    std::array<char, 512> buffer{};
    while (const std::size_t size = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), size);
    return ::pclose(pipe) == 0 ? output : output + "failed";
}

} // namespace lumvane::testing
