#include "LumvaneCore/State/UpdateTransport.h"

#include "LumvaneCore/State/UpdateFeed.h"

namespace lumvane {

namespace {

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
    if (from.scheme == "https" && to.scheme != "https") return UpdateRefusal::redirectRefused;
    if (address(to, feed)) return UpdateRefusal::redirectRefused;
    return std::nullopt;
}

} // namespace lumvane
