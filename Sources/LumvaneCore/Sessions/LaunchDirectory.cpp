/*
 * Picks a session's starting folder, falling back to the session's own directory whenever a test
 * on the remembered shell folder fails.
 */
#include "LumvaneCore/Sessions/LaunchDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include "LumvaneCore/Foundation/StandardPath.h"

namespace lumvane {

std::string LaunchDirectory::pick(const Session& session, const std::string& home, const Test& isEnterable,
                                  const Resolving& resolve) {
    if (session.kind != SessionKind::terminal || !session.shellDirectory)
        return session.directory;
    const auto folder = resolve(*session.shellDirectory);
    const auto resolvedHome = resolve(home);
    // Both paths are compared resolved, so a link inside home that leads outside it is turned
    // down.
    if (!folder || !resolvedHome || !StandardPath::isInside(*folder, *resolvedHome) || !isEnterable(*folder))
        return session.directory;
    return *session.shellDirectory;
}

bool LaunchDirectory::isEnterable(const std::string& path) {
    struct stat status {};
    // On a folder, X_OK is the right to pass through it and R_OK the right to list it.
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && ::access(path.c_str(), R_OK | X_OK) == 0;
}

} // namespace lumvane
