/*
 * Turns the bytes of an update feed into items, picks the one to offer and checks an unpacked
 * update against it. feed parses the JSON and passes each entry to item, which checks the fields
 * before it builds an UpdateItem. offered then filters by machine and compares versions, and
 * describes compares the chosen item with the update's own information. The text helper reports a
 * missing key and a value of the wrong type alike, as none.
 */
#include "LumvaneCore/State/UpdateItem.h"

#include <nlohmann/json.hpp>

#include "LumvaneCore/Foundation/Base64.h"
#include "LumvaneCore/Foundation/JsonInteger.h"

namespace lumvane {

namespace {

std::optional<std::string> text(const nlohmann::json& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

bool holdsText(const nlohmann::json& object, std::string_view key, std::string_view expected) {
    const auto value = text(object, key);
    return value && *value == expected;
}

std::optional<std::uint64_t> length(const nlohmann::json& object) {
    const auto found = object.find("length");
    if (found == object.end()) return std::nullopt;
    const auto value = JsonInteger::read(*found);
    // Zero and negative numbers are refused before the cast to unsigned; exactly 268435456 bytes,
    // the limit, still passes.
    if (!value || *value <= 0 || static_cast<std::uint64_t>(*value) > UpdateItem::archiveLimit) return std::nullopt;
    return static_cast<std::uint64_t>(*value);
}

std::optional<UpdateItem> item(const nlohmann::json& object) {
    if (!object.is_object()) return std::nullopt;
    auto version = text(object, "version");
    auto shortVersion = text(object, "shortVersion");
    auto architecture = text(object, "architecture");
    const auto address = text(object, "url");
    const auto signatureText = text(object, "signature");
    const auto size = length(object);
    if (!version || !UpdateVersion::parse(*version) || !shortVersion || !architecture || !address || !signatureText ||
        !size)
        return std::nullopt;
    auto url = Url::parse(*address);
    auto signature = Base64::decode(*signatureText);
    if (!url || !url->host || !signature || signature->size() != UpdateItem::signatureSize) return std::nullopt;
    std::string notes;
    // notes is the one optional field: left out, it becomes empty text, but a present value that
    // is not a string refuses the item.
    if (object.contains("notes")) {
        auto written = text(object, "notes");
        if (!written) return std::nullopt;
        notes = std::move(*written);
    }
    return UpdateItem{std::move(*version), std::move(*shortVersion), std::move(*architecture), std::move(*url),
                      *size, std::move(*signature), std::move(notes)};
}

} // namespace

std::optional<std::vector<UpdateItem>> UpdateItem::feed(std::string_view bytes) {
    if (bytes.size() > feedLimit) return std::nullopt;
    // With exceptions off, bad JSON yields a discarded value, which the is_object test then
    // refuses.
    const auto document = nlohmann::json::parse(bytes, nullptr, false);
    if (!document.is_object()) return std::nullopt;
    const auto items = document.find("items");
    if (items == document.end() || !items->is_array()) return std::nullopt;
    // An empty array gives an empty list, which differs from none: the feed is well formed but
    // offers nothing.
    std::vector<UpdateItem> result;
    for (const auto& entry : *items) {
        auto parsed = item(entry);
        if (!parsed) return std::nullopt;
        result.push_back(std::move(*parsed));
    }
    return result;
}

std::optional<UpdateItem> UpdateItem::offered(const std::vector<UpdateItem>& items, const UpdateVersion& running,
                                              std::string_view architecture) {
    std::optional<UpdateItem> best;
    std::optional<UpdateVersion> bestVersion;
    for (const auto& candidate : items) {
        if (candidate.architecture != architecture) continue;
        const auto version = UpdateVersion::parse(candidate.version);
        // The strict comparison keeps the first of equal versions: with 5 running and candidates
        // 7, 9, 9, it takes 7 and then the first 9.
        if (!version || *version <= running || (bestVersion && *version <= *bestVersion)) continue;
        best = candidate;
        bestVersion = version;
    }
    return best;
}

bool UpdateItem::describes(const std::optional<nlohmann::json>& information, std::string_view identifier) const {
    if (!information || !information->is_object()) return false;
    // The versions are compared as exact text here, not by the order of UpdateVersion.
    return holdsText(*information, "CFBundleIdentifier", identifier) &&
           holdsText(*information, "CFBundleVersion", version) &&
           holdsText(*information, "CFBundleShortVersionString", shortVersion);
}

} // namespace lumvane
