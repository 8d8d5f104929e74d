/*
 * Judges update addresses and works out download time limits, keeping no state between calls.
 * redirect reuses address for the next hop and reports its refusal as redirectRefused.
 */
#include "LumvaneCore/State/UpdateTransport.h"

#include <algorithm>

#include "LumvaneCore/State/UpdateFeed.h"

namespace lumvane {

namespace {

// No download is given more than a day, whatever length its item claims.
constexpr std::uint64_t longestDownloadSeconds = 24 * 60 * 60;

bool isLoopbackHttp(const Url& url) {
    return url.scheme == "http" && url.host && UpdateFeed::isLoopback(*url.host);
}

} // namespace

std::optional<UpdateRefusal> UpdateTransport::address(const Url& address, const Url& feed) {
    if (!address.host || address.host->empty()) return UpdateRefusal::addressRefused;
    if (address.scheme == "https") return std::nullopt;
    if (isLoopbackHttp(address) && isLoopbackHttp(feed)) return std::nullopt;
    return UpdateRefusal::addressRefused;
}

std::optional<UpdateRefusal> UpdateTransport::redirect(const Url& from, const Url& to, const Url& feed) {
    // Needed when the feed is loopback http, where address alone would let https drop to loopback
    // http.
    if (from.scheme == "https" && to.scheme != "https") return UpdateRefusal::redirectRefused;
    if (address(to, feed)) return UpdateRefusal::redirectRefused;
    return std::nullopt;
}

std::chrono::milliseconds UpdateTransport::Deadlines::download(std::uint64_t length) const {
    const auto rate = std::max<std::uint64_t>(slowestBytesPerSecond, 1);
    // Rounds up: 100000 bytes at 32768 a second is 3 with a remainder, so 4 seconds, which
    // leastDownload then raises to five minutes by default. The rate is at least 1, so the
    // division is defined.
    const auto seconds = std::min<std::uint64_t>(length / rate + (length % rate != 0), longestDownloadSeconds);
    return std::max<std::chrono::milliseconds>(leastDownload, std::chrono::seconds(static_cast<std::int64_t>(seconds)));
}

} // namespace lumvane
