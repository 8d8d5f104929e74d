#pragma once

#include <cstdint>
#include <string>

namespace lumvane {

// How a project header words its number of sessions.
struct ShutCount {
    // "1 session", "0 sessions", "2 sessions".
    static std::string said(std::int64_t count);
};

} // namespace lumvane
