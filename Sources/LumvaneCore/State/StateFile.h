#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumvane {

// The one file routine of every store: where the state folder is, how an unreadable file is
// read, moved aside and never overwritten, and how a file is replaced atomically.
struct StateFile {
    static constexpr std::string_view folderKey = "LumvaneStateFolder";
    static constexpr std::string_view defaultFolderName = "Lumvane";
    static constexpr std::string_view otherBundlePrefix = "Lumvane-";
    static constexpr std::string_view unbundledFolderName = "Lumvane-unbundled";
    // Below the home folder when XDG_DATA_HOME gives none.
    static constexpr std::string_view fallbackDataFolder = ".local/share";
    static constexpr std::string_view brokenSuffix = "-broken";

    // Larger state files are not read: a state file this size is no state file, and reading it
    // would stall the main thread.
    static constexpr std::size_t readLimit = std::size_t{8} << 20;
    // Deeper JSON is no state file either: the value read is walked, compared and written again
    // by routines that recurse once a level, and a file of endless brackets must cost a scan, not
    // the stack. Real files nest a few levels.
    static constexpr int deepestNesting = 512;

    // Which file a path named when it was looked at: the same identity later means the file has
    // not been replaced or changed in between.
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t changedSeconds = 0;
        std::int64_t changedNanoseconds = 0;
        unsigned permissions = 0; // the mode's permission bits
        friend bool operator==(const Identity&, const Identity&) = default;
    };

    // What reading a state file found.
    struct Reading {
        enum class Found {
            contents,   // a regular file within the limit; bytes holds it
            nothing,    // no file there, or a part of the path is not a folder
            unreadable, // something is there that cannot or must not be read
        };
        Found found = Found::nothing;
        std::string bytes;
        // The file that was read, for contents.
        std::optional<Identity> identity;
        friend bool operator==(const Reading&, const Reading&) = default;
    };

    // How the encoder writes "/": sessions.json and projects.json leave it plain, the other files
    // escape it as "\/".
    enum class Slashes { escaped, plain };

    // The state folder: the data folder of this user plus the folder name from Info.json.
    // Computed afresh at each use; the folder itself is created by the first write.
    static std::string folder();
    // The folder's path from XDG_DATA_HOME (none when unset) and the home folder; a relative or
    // empty XDG_DATA_HOME is ignored, as the XDG base directory rules require.
    static std::string dataFolder(const char* xdgDataHome, std::string_view home);
    // The state folder's name from the information list (none when there is none).
    static std::string folderName(const std::optional<nlohmann::json>& information);
    // A file of the state folder.
    static std::string path(std::string_view fileName);

    // The first free set-aside path: base + "-broken.json", then base + "-broken-2.json", ...
    static std::string unused(std::string_view base, const std::function<bool(const std::string&)>& existing);
    // Where setAside would move the file at path now.
    static std::string brokenFile(std::string_view path);
    // Moves an unreadable file aside, never over another file, and logs it. True when nothing
    // unreadable is left at the path.
    static bool setAside(const std::string& path);

    // Reads a regular file of at most readLimit bytes without ever blocking on a FIFO or device.
    static Reading read(const std::string& path);
    // A write killed between creating its temporary file and renaming it leaves that file behind.
    // Removes such files of the file at path; one changed within leftoverAge may belong to a write
    // still under way and stays.
    static void removeLeftovers(const std::string& path);
    static constexpr std::chrono::seconds leftoverAge{60};

    // Replaces the file with the bytes through a temporary file in the same folder, flushed to
    // disk before and after the rename, so the file holds the old or the new bytes, never a
    // mixture. Creates missing folders. True on success; on failure the old file is untouched and
    // errno tells why.
    static bool write(std::string_view bytes, const std::string& path);

    // How `replace` treats a file that belongs to someone else.
    struct Replacement {
        // The new file's permission bits; none leaves them owner-only.
        std::optional<unsigned> permissions;
        // Asked just before the rename; false leaves the old file in place.
        std::function<bool()> stillCurrent;
    };
    // Like write, in an existing folder, with the new file's permissions set exactly (whatever the
    // umask) and the rename made only while the file is still the one the caller read.
    static bool replace(std::string_view bytes, const std::string& path, const Replacement& replacement);
    // The identity of what is at the path now, without following a final symbolic link; none when
    // nothing is there.
    static std::optional<Identity> identity(const std::string& path);
    // Pretty-printed JSON with sorted keys; none when the value cannot be encoded (invalid UTF-8).
    static std::optional<std::string> encoded(const nlohmann::json& value, Slashes slashes);
};

} // namespace lumvane
