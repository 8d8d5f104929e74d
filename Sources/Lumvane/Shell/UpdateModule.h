#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Lumvane/Shell/UpdateDownload.h"
#include "LumvaneCore/State/UpdateRefusal.h"

namespace lumvane {

// The updater's transfers, its signature check and its archive reader live in a module of their
// own with libcurl, libsodium and libarchive, opened at the first check or install: a start that
// checks nothing never loads those libraries and the two dozen more they bring. The module lies
// beside the program in a build and in share/lumvane/ of an install, where an update replaces it
// together with the program.
struct UpdateModule {
    static constexpr std::string_view fileName = "lumvane-updates.so";
    static constexpr const char* entryName = "lumvane_update_calls";
    // Raised whenever the calls below change, so that a program never runs a module of another shape.
    static constexpr std::uint32_t revision = 1;

    struct Calls {
        std::uint32_t revision;
        std::optional<UpdateRefusal> (*fetch)(const Url& address, const UpdateDownload::Options& options,
                                              const UpdateDownload::Limit& limit, const UpdateDownload::Sink& sink);
        bool (*verifies)(int fd, std::uint64_t length, std::string_view signature, std::string_view publicKey);
        std::optional<UpdateRefusal> (*unpack)(int archive, int target, std::string_view identifier,
                                               const std::atomic<bool>* cancelled);
    };
    // The entry the module exports under entryName.
    using Entry = const Calls* (*)();

    // The module's calls, opened at the first ask from any thread; none when it is missing or of
    // another revision (logged once).
    static const Calls* calls();
    // Where the module is looked for, first to last, for a program in this folder.
    static std::array<std::string, 2> places(const std::string& executableFolder);
};

} // namespace lumvane
