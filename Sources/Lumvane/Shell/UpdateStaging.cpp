/*
 * Makes the updater's staging folder, fills it and clears it away. A folder from make carries both
 * its path and an open descriptor: createArchive and createTree work through the descriptor, while
 * remove goes back to the path. removeStale takes every entry with the name prefix, one in use
 * included, so it has to run before make.
 */
#include "Lumvane/Shell/UpdateStaging.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>

#include "Lumvane/Shell/UpdateTree.h"

namespace lumvane {

namespace {

constexpr int openFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

} // namespace

std::optional<UpdateStaging> UpdateStaging::make(const std::string& prefix) {
    std::string pattern = prefix + "/" + std::string(namePrefix) + "XXXXXX";
    // mkdtemp fills in the six X in place, so pattern holds the real path afterwards.
    if (!::mkdtemp(pattern.data())) return std::nullopt;
    FileDescriptor folder(::open(pattern.c_str(), openFlags));
    if (!folder.valid()) return std::nullopt;
    return UpdateStaging(std::move(pattern), std::move(folder));
}

void UpdateStaging::removeStale(const std::string& prefix) {
    const FileDescriptor folder(::open(prefix.c_str(), openFlags));
    const auto entries = folder.valid() ? UpdateTree::names(folder.get()) : std::nullopt;
    if (!entries) return;
    for (const auto& name : *entries)
        if (name.starts_with(namePrefix)) UpdateTree::remove(folder.get(), name);
}

FileDescriptor UpdateStaging::createArchive() const {
    return FileDescriptor(::openat(folder(), std::string(archiveName).c_str(),
                                   O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

FileDescriptor UpdateStaging::createTree() const {
    const std::string name(treeName);
    if (::mkdirat(folder(), name.c_str(), 0700) != 0) return FileDescriptor();
    return UpdateTree::folder(folder(), name);
}

void UpdateStaging::remove() {
    // The folder is removed as an entry of its parent: "P/.lumvane-update-abc123" splits into "P"
    // and ".lumvane-update-abc123".
    const auto slash = path_.rfind('/');
    const FileDescriptor parent(::open(path_.substr(0, slash).c_str(), openFlags));
    if (parent.valid()) UpdateTree::remove(parent.get(), path_.substr(slash + 1));
    folder_ = FileDescriptor();
}

} // namespace lumvane
