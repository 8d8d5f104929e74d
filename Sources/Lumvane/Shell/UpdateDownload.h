#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "LumvaneCore/Foundation/Url.h"
#include "LumvaneCore/State/UpdateRefusal.h"
#include "LumvaneCore/State/UpdateTransport.h"

namespace lumvane {

// One fetch of the updater over libcurl: the address and every redirect hop checked by our own
// transport rules before anything is looked up, certificates and host names verified against the
// trust store, and the body handed on in pieces, never more than a byte past its limit.
struct UpdateDownload {
    struct Options {
        Url feed;                              // decides whether plain http to loopback is allowed
        std::optional<std::string> trustStore; // a file of CA certificates; none: the system's
        const std::atomic<bool>* cancelled = nullptr;
        // The whole fetch, redirects included; a later end is refused as timedOut.
        std::chrono::milliseconds deadline = UpdateTransport::Deadlines().check;
    };
    // How much a body may hold, and what a longer or a cut-off body is refused as.
    struct Limit {
        std::uint64_t bytes = 0;
        UpdateRefusal over = UpdateRefusal::feedTooLarge;
        UpdateRefusal cut = UpdateRefusal::unreachable;
    };
    // Takes each piece of the body; false stops the transfer (refused as stagingFailed).
    using Sink = std::function<bool(std::string_view piece)>;

    // None when the whole body, within the limit, reached the sink.
    static std::optional<UpdateRefusal> fetch(const Url& address, const Options& options, const Limit& limit,
                                              const Sink& sink);
};

} // namespace lumvane
