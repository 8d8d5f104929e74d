#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "LumvaneCore/Foundation/FileDescriptor.h"

namespace lumvane {

// The updater's private folder inside the install prefix ("P/.lumvane-update-XXXXXX", 0700, on
// the install's own file system so every replacement is one rename): the downloaded archive, the
// unpacked tree and, once installed, the files it replaced.
class UpdateStaging {
public:
    static constexpr std::string_view namePrefix = ".lumvane-update-";
    static constexpr std::string_view archiveName = "archive";
    static constexpr std::string_view treeName = "tree";

    // A fresh staging folder in the prefix; none when it cannot be made.
    static std::optional<UpdateStaging> make(const std::string& prefix);
    // Removes the staging folders earlier runs left in the prefix (their links are never followed).
    static void removeStale(const std::string& prefix);

    UpdateStaging(UpdateStaging&&) = default;
    UpdateStaging& operator=(UpdateStaging&&) = default;

    const std::string& path() const { return path_; }
    int folder() const { return folder_.get(); }
    // The archive file, made 0600 exclusively and without following a link; invalid on failure.
    FileDescriptor createArchive() const;
    // The folder the archive is unpacked into, made 0700; invalid on failure.
    FileDescriptor createTree() const;
    // Removes the folder and everything in it.
    void remove();

private:
    UpdateStaging(std::string path, FileDescriptor folder) : path_(std::move(path)), folder_(std::move(folder)) {}
    std::string path_;
    FileDescriptor folder_;
};

} // namespace lumvane
