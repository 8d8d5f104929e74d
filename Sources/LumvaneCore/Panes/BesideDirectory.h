#pragma once

#include <functional>
#include <optional>
#include <string>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Sessions/LaunchDirectory.h"
#include "LumvaneCore/Sessions/Session.h"
#include "LumvaneCore/Sessions/SessionKind.h"

namespace lumvane {

// The folders of a session opened beside a pane. A new terminal beside a terminal opens where
// that shell is now but keeps the focused session's folder as its own; a new agent follows the
// shell only while the shell's folder still lies within the same project.
struct BesideDirectory {
    struct Choice {
        std::string directory;                     // the new session's own folder
        std::optional<std::string> shellDirectory; // only for a new plain terminal
        std::string startDirectory;                // where its program starts
        friend bool operator==(const Choice&, const Choice&) = default;
    };

    // The project whose folder holds a path; none when no project's does.
    using ProjectOf = std::function<std::optional<Uuid>(const std::string& path)>;
    using Enterable = std::function<bool(const std::string& path)>;

    // `reading` is a folder just read from the focused terminal's shell; `project` is the focused
    // session's, which the new session joins. Both functions are called at once and not kept.
    static Choice pick(const Session& focused, SessionKind kind, bool running,
                       const std::optional<std::string>& reading, const Uuid& project, const ProjectOf& projectOf,
                       const Enterable& isEnterable = LaunchDirectory::isEnterable);
};

} // namespace lumvane
