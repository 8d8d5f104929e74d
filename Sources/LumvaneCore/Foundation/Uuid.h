#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumvane {

// A 128-bit identifier. New ones are random (version 4, from the kernel's random source).
// Stored files carry the upper-case standard text; what the user sees or copies is lower case.
class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    constexpr Uuid() = default;
    constexpr explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

    static Uuid random();
    // The standard 8-4-4-4-12 hexadecimal text, in either case; none for anything else.
    static std::optional<Uuid> parse(std::string_view text);

    std::string uuidString() const; // upper case, for storing
    std::string shownText() const;  // lower case, for showing and copying
    const Bytes& bytes() const { return bytes_; }

    friend auto operator<=>(const Uuid&, const Uuid&) = default;
    friend bool operator==(const Uuid&, const Uuid&) = default;

private:
    std::string text(bool upper) const;
    Bytes bytes_{};
};

// JSON form: the upper-case standard text. Decoding a value that is not such a text throws
// nlohmann::json::type_error, like every other type mismatch of the typed decoder.
void to_json(nlohmann::json& json, const Uuid& uuid);
void from_json(const nlohmann::json& json, Uuid& uuid);

} // namespace lumvane

template <>
struct std::hash<lumvane::Uuid> {
    std::size_t operator()(const lumvane::Uuid& uuid) const noexcept;
};
