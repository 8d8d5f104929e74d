#pragma once

#include <string>
#include <vector>

namespace lumvane {

// Recognises the Codex agent's background daemon by its argument vector, so that ending a session
// leaves that daemon alone: it is shared by every Codex session, not owned by one.
struct CodexDaemon {
    CodexDaemon() = delete;
    // `arguments` starts with the executable, which is never looked at.
    static bool matches(const std::vector<std::string>& arguments);
};

} // namespace lumvane
