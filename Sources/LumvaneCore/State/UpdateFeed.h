#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "LumvaneCore/Foundation/Url.h"

namespace lumvane {

// The feed the updater is given. It exists only when the application's information names a usable
// feed address and a signing key; without one the application offers no updates at all.
struct UpdateFeed {
    Url url;

    // The keys of the information dictionary (Info.json) naming the feed address and the public key
    // that update archives are signed with.
    static constexpr std::string_view feedKey = "SUFeedURL";
    static constexpr std::string_view publicKeyKey = "SUPublicEDKey";
    // The only hosts a plain-HTTP feed may name. A host written by name, such as localhost, could be
    // answered by anything the resolver picks, so it is not among them.
    static constexpr std::array<std::string_view, 2> loopback{"127.0.0.1", "::1"};

    // The feed named by the information dictionary: an https address, or an http one to a loopback
    // address, with a non-empty signing key. None for anything else, and for no dictionary.
    static std::optional<UpdateFeed> read(const std::optional<nlohmann::json>& information);

    friend bool operator==(const UpdateFeed&, const UpdateFeed&) = default;
};

} // namespace lumvane
