#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumvane {

// One entry of an update archive as the unpacker met it, and whether it may be written. An update
// holds regular files and folders only, at normal relative paths inside what an install owns
// (the program, its share folder, its desktop file and icon), with plain permission bits.
struct UpdateEntry {
    enum class Kind { file, folder, other }; // other: links, devices, FIFOs, sockets
    std::string path;
    Kind kind = Kind::other;
    unsigned mode = 0;  // every mode bit but the type's
    bool linked = false; // a hard link to an earlier entry
    std::uint64_t size = 0;

    static constexpr std::size_t entryLimit = 10000;
    static constexpr std::uint64_t sizeLimit = std::uint64_t{512} << 20;
    static constexpr std::string_view program = "bin/lumvane";

    // The components of a normal relative path: no leading "/", no empty, "." or ".." part; a
    // folder's one trailing "/" is allowed. None for any other path.
    static std::optional<std::vector<std::string>> components(std::string_view path);
    // Whether a path lies within an install's scope: bin/lumvane, anything below share/lumvane/,
    // share/applications/<id>.desktop and share/icons/hicolor/<size>/apps/<id>.svg or .png, and the
    // folders leading to them.
    static bool inScope(const std::vector<std::string>& components, Kind kind, std::string_view identifier);

    bool acceptable(std::string_view identifier) const;

    // Counts what has been unpacked so far against the limits.
    struct Tally {
        std::size_t entries = 0;
        std::uint64_t bytes = 0;
        // Counts one more entry; false once over the entry limit.
        [[nodiscard]] bool entry();
        // Counts written bytes; false once over the size limit.
        [[nodiscard]] bool add(std::uint64_t count);
    };

    friend bool operator==(const UpdateEntry&, const UpdateEntry&) = default;
};

} // namespace lumvane
