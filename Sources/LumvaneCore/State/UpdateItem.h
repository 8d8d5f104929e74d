#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "LumvaneCore/Foundation/Url.h"
#include "LumvaneCore/State/UpdateVersion.h"

namespace lumvane {

// One release the feed offers: {"items": [{"version", "shortVersion", "architecture", "url",
// "length", "signature", "notes"}]}, the signature being base64 of the 64-byte Ed25519 signature
// of the archive's exact bytes.
struct UpdateItem {
    std::string version;      // the build, compared with the running "CFBundleVersion"
    std::string shortVersion; // the version people read
    std::string architecture; // as uname names the machine
    Url url;
    std::uint64_t length = 0; // the archive's size in bytes
    std::string signature;    // the 64 raw bytes
    std::string notes;        // plain text

    static constexpr std::size_t signatureSize = 64;
    // Larger feeds are refused before they are parsed; reading stops one byte past the limit.
    static constexpr std::size_t feedLimit = std::size_t{1} << 20;
    static constexpr std::uint64_t archiveLimit = std::uint64_t{256} << 20;

    // The items of a feed; none when it is not JSON of that shape or any item is malformed (a
    // version that is no version, an address that is none, a length outside 1 to archiveLimit, a
    // signature that is not base64 of 64 bytes): a feed is trusted whole or not at all.
    static std::optional<std::vector<UpdateItem>> feed(std::string_view bytes);
    // The highest item above the running build for this machine; none when no item is newer.
    static std::optional<UpdateItem> offered(const std::vector<UpdateItem>& items, const UpdateVersion& running,
                                             std::string_view architecture);

    // Whether an unpacked update's own information list is this item's: the running application's
    // identifier and the item's two versions. A validly signed older archive served under a newer
    // item is refused here.
    bool describes(const std::optional<nlohmann::json>& information, std::string_view identifier) const;

    friend bool operator==(const UpdateItem&, const UpdateItem&) = default;
};

} // namespace lumvane
