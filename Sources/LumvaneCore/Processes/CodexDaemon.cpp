/*
 * Tells the daemon by what follows the first app-server word after the executable: the managed
 * flag anywhere, or two adjacent words.
 */
#include "LumvaneCore/Processes/CodexDaemon.h"

#include <algorithm>

namespace lumvane {

bool CodexDaemon::matches(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2)
        return false;
    const auto server = std::find(arguments.begin() + 1, arguments.end(), "app-server");
    if (server == arguments.end())
        return false;
    if (std::find(server + 1, arguments.end(), "--managed-daemon") != arguments.end())
        return true;
    // Here `codex app-server daemon pid-update-loop` matches, but not with a word between the last
    // two.
    for (auto word = server + 1; word + 1 < arguments.end(); ++word)
        if (*word == "daemon" && *(word + 1) == "pid-update-loop")
            return true;
    return false;
}

} // namespace lumvane
