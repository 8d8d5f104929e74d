#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lumvane {

// What the publisher's tool does: packs the updatable part of an install prefix into a
// zstd-compressed tar, signs its exact bytes with an Ed25519 secret key and writes the feed item.
// Also the test's way to make signed archives; test keys are made at test time.
struct UpdatePackage {
    struct KeyPair {
        std::string publicKey; // 32 bytes
        std::string secretKey; // 64 bytes, never stored in the repository
    };
    static KeyPair makeKeys();

    // One entry of a tar, as the packer writes it.
    struct Entry {
        enum class Kind { file, folder, symbolicLink, hardLink, fifo, device };
        std::string path;
        Kind kind = Kind::file;
        unsigned mode = 0644;
        std::string contents; // a file's bytes, or a link's target
    };
    enum class Compression { gzip, zstd };
    // A tar of the entries in the order given; none when libarchive refuses one.
    static std::optional<std::string> archive(const std::vector<Entry>& entries, Compression compression);
    // The install's files below the prefix, within what an update may replace: bin/lumvane,
    // share/lumvane/, the desktop file and icons of the identifier; none when bin/lumvane is missing.
    static std::optional<std::vector<Entry>> installed(const std::string& prefix, std::string_view identifier);

    static std::string sign(std::string_view bytes, std::string_view secretKey);
    // The feed item of a signed archive.
    static nlohmann::json item(std::string_view version, std::string_view shortVersion, std::string_view architecture,
                               std::string_view url, std::string_view archive, std::string_view signature,
                               std::string_view notes);
};

} // namespace lumvane
