#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "LumvaneCore/State/UpdateFeed.h"
#include "LumvaneCore/State/UpdateTransport.h"
#include "LumvaneCore/State/UpdateVersion.h"

namespace lumvane {

// Everything an update session needs to know about the running program, fixed at launch.
struct UpdateConfiguration {
    UpdateFeed feed;
    std::string publicKey;  // the 32 bytes
    std::string prefix;     // P of P/bin/lumvane, without a trailing "/"
    std::string identifier; // the running "CFBundleIdentifier"
    UpdateVersion running;  // the running "CFBundleVersion"
    std::string architecture;
    std::optional<std::string> trustStore; // none: the system's certificates
    UpdateTransport::Deadlines deadlines{}; // how long a check and a download may take; shorter in tests

    // An updater is made only for a usable feed and key, for a program running as P/bin/lumvane
    // with its information list in P/share/lumvane/, in a prefix the user can write. Without one,
    // notice says why, to be logged once; it stays none for an information list without a feed,
    // a build from source and no fault.
    static std::optional<UpdateConfiguration> make(const std::optional<nlohmann::json>& information,
                                                   const std::string& executable, std::optional<std::string>& notice);
    // The machine name uname gives, as feed items name their architecture.
    static std::string machine();
};

} // namespace lumvane
