#pragma once

#include <string>
#include <vector>

namespace lumvane {

// The environment this process was given, as the "name=value" entries a session inherits.
struct ProcessEnvironment {
    ProcessEnvironment() = delete;

    static std::vector<std::string> own();
};

} // namespace lumvane
