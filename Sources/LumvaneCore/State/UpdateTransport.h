#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "LumvaneCore/Foundation/Url.h"
#include "LumvaneCore/State/UpdateRefusal.h"

namespace lumvane {

// Which addresses the updater may fetch. Every address, the feed's, the archive's and each
// redirect hop, is https (the certificate and host checked), or plain http between loopback
// addresses when the feed itself is one; a hop never goes from https down to http.
struct UpdateTransport {
    // Redirects are followed by our own code, hop by hop, at most this many.
    static constexpr int redirectLimit = 5;

    // How long a fetch may take in all, every redirect hop included, before it is given up as
    // timed out: a server that trickles its bytes would otherwise keep a check going for ever.
    struct Deadlines {
        std::chrono::milliseconds check = std::chrono::seconds(60);
        std::chrono::milliseconds leastDownload = std::chrono::minutes(5);
        // A download is given the time its announced length takes at this rate, a slow line's.
        std::uint64_t slowestBytesPerSecond = 32 * 1024;

        std::chrono::milliseconds download(std::uint64_t length) const;
    };

    // Refused addresses are refused before any lookup or connection.
    static std::optional<UpdateRefusal> address(const Url& address, const Url& feed);
    // A redirect from one address to the next.
    static std::optional<UpdateRefusal> redirect(const Url& from, const Url& to, const Url& feed);
};

} // namespace lumvane
