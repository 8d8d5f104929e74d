#include "LumvaneCore/Panes/BesideDirectory.h"

namespace lumvane {

namespace {

// Where the focused session stands now: a terminal's live shell folder, else the shell folder it
// remembers, else its own; any other kind's own folder.
const std::string& candidate(const Session& focused, bool running, const std::optional<std::string>& reading) {
    if (focused.kind != SessionKind::terminal) return focused.directory;
    if (running && reading) return *reading;
    return focused.shellDirectory ? *focused.shellDirectory : focused.directory;
}

} // namespace

BesideDirectory::Choice BesideDirectory::pick(const Session& focused, SessionKind kind, bool running,
                                              const std::optional<std::string>& reading, const Uuid& project,
                                              const ProjectOf& projectOf, const Enterable& isEnterable) {
    const std::string& folder = candidate(focused, running, reading);
    const bool enterable = isEnterable(folder);
    if (kind == SessionKind::terminal) {
        const std::string& start = enterable ? folder : focused.directory;
        return {focused.directory, start, start};
    }
    const bool inProject = enterable && projectOf(folder) == project;
    const std::string& start = inProject ? folder : focused.directory;
    return {start, std::nullopt, start};
}

} // namespace lumvane
