#pragma once

#include <functional>
#include <optional>
#include <string>

#include "LumvaneCore/Sessions/Session.h"
#include "LumvaneCore/Foundation/StandardPath.h"

namespace lumvane {

// The folder a session's program starts in.
struct LaunchDirectory {
    using Test = std::function<bool(const std::string& path)>;
    // The path with every symbolic link and relative part resolved; none when that fails.
    using Resolving = std::function<std::optional<std::string>(const std::string& path)>;

    // A plain terminal starts again where its shell last stood, as the path was remembered, when
    // that still resolves inside home and can be entered; every other session starts in its own
    // folder.
    static std::string pick(const Session& session, const std::string& home,
                            const Test& isEnterable = LaunchDirectory::isEnterable,
                            const Resolving& resolve = StandardPath::resolved);

    // An existing folder that the user may read and search.
    static bool isEnterable(const std::string& path);
};

} // namespace lumvane
