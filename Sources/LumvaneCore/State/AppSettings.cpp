/*
 * Converts the settings to and from a JSON object and answers questions about their appearance
 * part. Decoding starts from a default AppSettings and applies the keys one by one, so an absent
 * key keeps its default, while one value of the wrong type refuses the whole object. Encoding
 * leaves out most values that need no record.
 */
#include "LumvaneCore/State/AppSettings.h"

#include <nlohmann/json.hpp>

#include "LumvaneCore/Foundation/JsonInteger.h"

namespace lumvane {

namespace {

constexpr const char* textSizeKey = "textSize";
constexpr const char* fontFamilyKey = "fontFamily";
constexpr const char* interfaceScaleKey = "interfaceScale";
constexpr const char* waitingBannersKey = "waitingBanners";

std::optional<std::string> readString(const nlohmann::json& json) {
    if (!json.is_string()) return std::nullopt;
    return json.get<std::string>();
}

std::optional<bool> readBoolean(const nlohmann::json& json) {
    if (!json.is_boolean()) return std::nullopt;
    return json.get<bool>();
}

// Decodes one key: true when it is absent or its value was read and applied, false when the value
// has the wrong type and the whole file must be refused.
template <typename Read, typename Apply>
bool decodeKey(const nlohmann::json& object, const char* key, Read read, Apply apply) {
    const auto found = object.find(key);
    // An explicit null counts as absent, so it does not refuse the file.
    if (found == object.end() || found->is_null()) return true;
    const auto value = read(*found);
    if (value) apply(*value);
    return value.has_value();
}

} // namespace

bool AppSettings::appearanceIsDefault() const {
    return textSize.isActual() && !fontFamily && interfaceScale.isActual();
}

// The interface scale is not compared, so a change to it alone gives false.
bool AppSettings::panesDiffer(const AppSettings& other) const {
    return textSize != other.textSize || fontFamily != other.fontFamily;
}

// Resets the text size, font family and interface scale but leaves the waiting banners alone. The
// copy taken first lets it return false when nothing changed.
bool AppSettings::resetAppearance() {
    const AppSettings before = *this;
    textSize = TerminalTextSize();
    fontFamily.reset();
    interfaceScale = InterfaceScale();
    return *this != before;
}

nlohmann::json AppSettings::encoded() const {
    nlohmann::json object = nlohmann::json::object();
    object[textSizeKey] = textSize.points();
    // The text size is written every time, but an empty family is left out just like an unset one,
    // matching decoded, which never stores an empty family.
    if (fontFamily && !fontFamily->empty()) object[fontFamilyKey] = *fontFamily;
    if (!interfaceScale.isActual()) object[interfaceScaleKey] = interfaceScale.percent;
    if (!waitingBanners) object[waitingBannersKey] = false;
    return object;
}

std::optional<AppSettings> AppSettings::decoded(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    AppSettings settings;
    // The && chain stops at the first refused key. Keys before it have been applied by then, but
    // only to the local settings, which are dropped.
    const bool decoded =
        decodeKey(json, textSizeKey, JsonInteger::read,
                  [&](std::int64_t points) { settings.textSize = TerminalTextSize(points); }) &&
        decodeKey(json, fontFamilyKey, readString,
                  [&](const std::string& family) {
                      // An empty string is still a valid value: it leaves the family unset and
                      // decoding goes on.
                      if (!family.empty()) settings.fontFamily = family;
                  }) &&
        decodeKey(json, interfaceScaleKey, JsonInteger::read,
                  [&](std::int64_t percent) { settings.interfaceScale = InterfaceScale::stored(percent); }) &&
        decodeKey(json, waitingBannersKey, readBoolean, [&](bool on) { settings.waitingBanners = on; });
    if (!decoded) return std::nullopt;
    return settings;
}

} // namespace lumvane
