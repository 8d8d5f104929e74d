/*
 * Rewrites and compares paths mostly as plain text; the file system is asked only when links are
 * resolved or the running program is located. Standardizing first tries a cheap check that returns
 * an already standard path unchanged, then expands the tilde, splits the rest into parts and joins
 * them again. The overloads without a home argument look it up through the environment and the
 * password database, then share the same code. No state is kept between calls.
 */
#include "LumvaneCore/Foundation/StandardPath.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace lumvane {

namespace {

std::string expandingTilde(std::string_view path, std::string_view home) {
    // "~name" is neither form, so it stays an ordinary relative part.
    if (path == "~" || path.starts_with("~/"))
        return std::string(home) + std::string(path.substr(1));
    return std::string(path);
}

// The parts are views into `path`, so its text must outlive the result.
std::vector<std::string_view> resolvedParts(std::string_view path, bool absolute) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        start = slash + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // A kept ".." is never popped by the next one: relative "a/../../b" gives "..", "b",
            // while "/../b" gives just "b".
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
            continue;
        }
        parts.push_back(part);
    }
    return parts;
}

// An absolute path without an empty, "." or ".." part is standard as it stands; most paths asked
// about are, and are looked up often.
bool isStandardAbsolute(std::string_view path) {
    if (!path.starts_with('/'))
        return false;
    if (path == "/")
        return true;
    // `<=` lets the empty part after a trailing slash be seen, so "/a/" is not taken as standard.
    for (std::size_t start = 1; start <= path.size();) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = slash + 1;
    }
    return true;
}

} // namespace

std::string StandardPath::standardized(std::string_view path, std::string_view home) {
    if (isStandardAbsolute(path))
        return std::string(path);
    const std::string expanded = expandingTilde(path, home);
    // An empty path stays empty, whereas "a/.." cancels out to "." below.
    if (expanded.empty())
        return expanded;
    const bool absolute = expanded.front() == '/';
    std::string out = absolute ? "/" : "";
    for (const std::string_view part : resolvedParts(expanded, absolute)) {
        if (!out.empty() && out.back() != '/')
            out.push_back('/');
        out.append(part);
    }
    return out.empty() ? "." : out;
}

std::string StandardPath::standardized(std::string_view path) {
    return isStandardAbsolute(path) ? std::string(path) : standardized(path, homeFolder());
}

// Compares text only, so both paths should be standardized first: "/a/../b" counts as inside "/a".
bool StandardPath::isInside(std::string_view path, std::string_view folder) {
    if (path == folder)
        return true;
    if (folder.empty() || !path.starts_with(folder))
        return false;
    // The index is in range: `path` starts with `folder` and differs from it, so it is longer.
    return folder.back() == '/' || path[folder.size()] == '/';
}

std::vector<std::string_view> StandardPath::parts(std::string_view path) {
    std::vector<std::string_view> found;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) found.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return found;
}

std::string StandardPath::abbreviatingHome(std::string_view path, std::string_view home) {
    while (home.size() > 1 && home.back() == '/') home.remove_suffix(1);
    // With "/" as home, "/etc" would otherwise turn into "~etc".
    if (home.empty() || home == "/" || !isInside(path, home)) return std::string(path);
    return "~" + std::string(path.substr(home.size()));
}

std::string StandardPath::abbreviatingHome(std::string_view path) { return abbreviatingHome(path, homeFolder()); }

std::string StandardPath::homeFolder() {
    // An empty HOME fails this test too and falls through to the password database.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return "/";
}

std::optional<std::string> StandardPath::resolved(const std::string& path) {
    // realpath needs room for PATH_MAX bytes when the caller supplies the buffer.
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr)
        return std::nullopt;
    return std::string(buffer);
}

std::string StandardPath::executableFolder() {
    std::error_code failed;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? std::string() : executable.parent_path().string();
}

} // namespace lumvane
