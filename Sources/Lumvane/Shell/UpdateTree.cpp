/*
 * Lists, opens, creates and removes folder trees relative to open descriptors. Subfolders are
 * opened through folder, whose flags refuse a link, and names supplies the sorted entries that
 * both the file walk and the recursive removal go through. The walk and the removal stop at the
 * first failure and leave what they have done so far: paths already collected, entries already
 * deleted.
 */
#include "Lumvane/Shell/UpdateTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace lumvane {

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr mode_t madeFolderMode = 0755;

// Depth first: a file "x" met with the prefix "a/b" is added as "a/b/x", while at the root the
// prefix is empty and the name stands alone. A link, socket or device ends the whole walk with
// false.
bool walk(int folder, const std::string& prefix, std::vector<std::string>& paths) {
    const auto entries = UpdateTree::names(folder);
    if (!entries) return false;
    for (const auto& name : *entries) {
        struct stat status {};
        if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
        const std::string path = prefix.empty() ? name : prefix + "/" + name;
        if (S_ISREG(status.st_mode)) {
            paths.push_back(path);
        } else if (S_ISDIR(status.st_mode)) {
            const FileDescriptor inner = UpdateTree::folder(folder, name);
            if (!inner.valid() || !walk(inner.get(), path, paths)) return false;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::vector<std::string>> UpdateTree::names(int folder) {
    // closedir closes the descriptor it was given, so the listing runs on a duplicate and the
    // caller's stays open. The duplicate shares its read position with the original, hence the
    // rewind before reading.
    const int copy = ::dup(folder);
    if (copy < 0) return std::nullopt;
    DIR* listing = ::fdopendir(copy);
    if (!listing) {
        ::close(copy);
        return std::nullopt;
    }
    ::rewinddir(listing);
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") found.emplace_back(name);
    }
    ::closedir(listing);
    std::sort(found.begin(), found.end());
    return found;
}

FileDescriptor UpdateTree::folder(int parent, std::string_view name) {
    return FileDescriptor(::openat(parent, std::string(name).c_str(), folderFlags));
}

FileDescriptor UpdateTree::parentOf(int root, const Components& path, std::vector<std::string>* made) {
    FileDescriptor current(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    // The last component is left to the caller: for "a/b/c" this opens a, then b, and returns b. A
    // path of one component gives a duplicate of root.
    for (std::size_t index = 0; current.valid() && index + 1 < path.size(); ++index) {
        FileDescriptor next = folder(current.get(), path[index]);
        // errno still has to be that of the failed open. A link or a file in the way gives another
        // error, so nothing is made over it.
        if (!next.valid() && errno == ENOENT && made) {
            if (::mkdirat(current.get(), path[index].c_str(), madeFolderMode) != 0) return FileDescriptor();
            made->push_back(joined(path, index + 1));
            next = folder(current.get(), path[index]);
        }
        current = std::move(next);
    }
    return current;
}

bool UpdateTree::remove(int parent, std::string_view name) {
    const std::string entry(name);
    struct stat status {};
    // An entry that is already gone counts as removed.
    if (::fstatat(parent, entry.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (!S_ISDIR(status.st_mode)) return ::unlinkat(parent, entry.c_str(), 0) == 0;
    {
        // This scope closes the inner folder before the folder itself is removed below, which
        // works only once it is empty.
        const FileDescriptor inner = folder(parent, entry);
        const auto entries = inner.valid() ? names(inner.get()) : std::nullopt;
        if (!entries) return false;
        for (const auto& child : *entries)
            if (!remove(inner.get(), child)) return false;
    }
    return ::unlinkat(parent, entry.c_str(), AT_REMOVEDIR) == 0;
}

bool UpdateTree::files(int root, std::vector<std::string>& paths) { return walk(root, "", paths); }

UpdateTree::Components UpdateTree::split(std::string_view path) {
    Components components;
    while (!path.empty()) {
        const auto slash = path.find('/');
        // "a/b" gives a and b, and "a/" just a, but "a//b" keeps an empty component in the middle.
        components.emplace_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return components;
}

std::string UpdateTree::joined(const Components& components, std::size_t count) {
    std::string path;
    // A count beyond the end is cut to the whole path; a count of 2 on a, b, c gives "a/b".
    for (std::size_t index = 0; index < count && index < components.size(); ++index) {
        if (index > 0) path += '/';
        path += components[index];
    }
    return path;
}

} // namespace lumvane
