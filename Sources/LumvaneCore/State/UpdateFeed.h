#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "LumvaneCore/Foundation/Url.h"

namespace lumvane {

// The feed the updater is given. It exists only when the application's information names a usable
// feed address and a signing key; without one the application offers no updates at all.
struct UpdateFeed {
    Url url;

    // The keys of the information dictionary (Info.json) naming the feed address and the public key
    // that update archives are signed with (base64 of the 32 bytes of an Ed25519 key).
    static constexpr std::string_view feedKey = "LumvaneUpdateFeedURL";
    static constexpr std::string_view publicKeyKey = "LumvaneUpdatePublicKey";
    static constexpr std::size_t publicKeySize = 32;
    // The only hosts a plain-HTTP feed may name. A host written by name, such as localhost, could be
    // answered by anything the resolver picks, so it is not among them.
    static constexpr std::array<std::string_view, 2> loopback{"127.0.0.1", "::1"};

    // The feed named by the information dictionary: an https address, or an http one to a loopback
    // address, with a non-empty signing key. None for anything else, and for no dictionary.
    static std::optional<UpdateFeed> read(const std::optional<nlohmann::json>& information);
    // The 32 bytes of the signing key the information dictionary names; none unless its value is
    // base64 of exactly that many bytes.
    static std::optional<std::string> publicKey(const std::optional<nlohmann::json>& information);
    // Whether the host is one a plain-HTTP address may name.
    static bool isLoopback(std::string_view host);

    friend bool operator==(const UpdateFeed&, const UpdateFeed&) = default;
};

} // namespace lumvane
