#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "LumvaneCore/Foundation/Utf8.h"

namespace lumvane {

// Strict reading of the keys of a stored JSON object. A value of the wrong type throws
// nlohmann::json::type_error, a missing required key nlohmann::json::out_of_range, so a store's
// decoder refuses the whole file at the first bad key. Writing keeps every text UTF-8: the
// encoder refuses a whole document for one text that is not.
struct JsonField {
    // Throws unless the value is a JSON object.
    static const nlohmann::json& object(const nlohmann::json& value) {
        if (!value.is_object()) throw nlohmann::json::type_error::create(302, "not an object", &value);
        return value;
    }

    // The value under a key that must be there; null is a value of the wrong type.
    template <typename T>
    static T required(const nlohmann::json& object, std::string_view key) {
        return JsonField::object(object).at(key).template get<T>();
    }

    // The value under a key that may be absent; null counts as absent.
    template <typename T>
    static std::optional<T> optional(const nlohmann::json& object, std::string_view key) {
        const auto found = JsonField::object(object).find(key);
        if (found == object.end() || found->is_null()) return std::nullopt;
        return found->template get<T>();
    }

    // Puts the text under the key when it is set; a text that is not UTF-8 is left out.
    static void putOptional(nlohmann::json& object, std::string_view key, const std::optional<std::string>& text) {
        if (text && Utf8::isValid(*text)) object[std::string(key)] = *text;
    }
    // A text every entry needs: a byte that is no UTF-8 is shown as U+FFFD.
    static std::string writable(std::string_view text) {
        return Utf8::isValid(text) ? std::string(text) : Utf8::repaired(text);
    }
};

} // namespace lumvane
