/*
 * Reads the update feed's address and signing key out of the application's information dictionary.
 * read and publicKey both fetch their values through stringUnder. read passes the parsed address
 * to isTrustedTransport and asks only that the key be non-empty text, while publicKey decodes the
 * key and checks its length.
 */
#include "LumvaneCore/State/UpdateFeed.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "LumvaneCore/Foundation/Base64.h"

namespace lumvane {

namespace {

const std::string* stringUnder(const nlohmann::json& information, std::string_view key) {
    const auto found = information.find(key);
    if (found == information.end()) return nullptr;
    // Null for a value that is not a string; otherwise the pointer reaches into information and
    // must not outlive it.
    return found->get_ptr<const std::string*>();
}

bool isTrustedTransport(const Url& url) {
    if (url.scheme == "https") return true;
    return url.scheme == "http" && UpdateFeed::isLoopback(*url.host);
}

} // namespace

bool UpdateFeed::isLoopback(std::string_view host) {
    return std::find(loopback.begin(), loopback.end(), host) != loopback.end();
}

std::optional<std::string> UpdateFeed::publicKey(const std::optional<nlohmann::json>& information) {
    if (!information || !information->is_object()) return std::nullopt;
    const std::string* text = stringUnder(*information, publicKeyKey);
    if (!text) return std::nullopt;
    auto key = Base64::decode(*text);
    if (!key || key->size() != publicKeySize) return std::nullopt;
    return key;
}

std::optional<UpdateFeed> UpdateFeed::read(const std::optional<nlohmann::json>& information) {
    if (!information || !information->is_object() || information->empty()) return std::nullopt;
    const std::string* address = stringUnder(*information, feedKey);
    if (!address) return std::nullopt;
    auto url = Url::parse(*address);
    // The host is tested before isTrustedTransport, which dereferences it for http.
    if (!url || !url->host || !isTrustedTransport(*url)) return std::nullopt;
    const std::string* publicKey = stringUnder(*information, publicKeyKey);
    if (!publicKey || publicKey->empty()) return std::nullopt;
    return UpdateFeed{std::move(*url)};
}

} // namespace lumvane
