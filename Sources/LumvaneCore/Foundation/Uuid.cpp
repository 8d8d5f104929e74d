/*
 * Creates 16-byte identifiers and converts them to and from their 36-character text. Uuid::random
 * draws its bytes from the kernel, while parse and text are each other's inverse and share one
 * dash layout. The JSON functions go through uuidString and parse, and the hash reads the raw
 * bytes, so letter case never affects it.
 */
#include "LumvaneCore/Foundation/Uuid.h"

#include "LumvaneCore/Foundation/HexDigit.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace lumvane {

namespace {

void fillRandom(std::uint8_t* out, std::size_t count) {
    std::size_t filled = 0;
    while (filled < count) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // resumes after the bytes already filled.
        const ssize_t got = getrandom(out + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // Without the kernel's random source no identifier can be trusted to be unique.
            throw std::runtime_error(std::string("getrandom failed: ") + std::strerror(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
}

bool isDashPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

} // namespace

Uuid Uuid::random() {
    Bytes bytes;
    fillRandom(bytes.data(), bytes.size());
    // The masks keep the remaining random bits: 0xAB becomes 0x4B here. Version and variant fix 6
    // bits, leaving 122 random.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != 36)
        return std::nullopt;
    Bytes bytes{};
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isDashPosition(i)) {
            if (text[i] != '-')
                return std::nullopt;
            continue;
        }
        const int value = hexDigitValue(text[i]);
        if (value < 0)
            return std::nullopt;
        // The first digit of a pair fills the high half: "A7" stores 0xA0, then adds 7. This needs
        // the zeroed array. 36 characters less 4 dashes leave 32 digits, so the index ends at 15.
        bytes[nibble / 2] = static_cast<std::uint8_t>(bytes[nibble / 2] | (nibble % 2 == 0 ? value << 4 : value));
        ++nibble;
    }
    return Uuid(bytes);
}

std::string Uuid::text(bool upper) const {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, as
        // isDashPosition expects.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out.push_back('-');
        out.push_back(digits[bytes_[i] >> 4]);
        out.push_back(digits[bytes_[i] & 0x0F]);
    }
    return out;
}

std::string Uuid::uuidString() const { return text(true); }

std::string Uuid::shownText() const { return text(false); }

void to_json(nlohmann::json& json, const Uuid& uuid) { json = uuid.uuidString(); }

void from_json(const nlohmann::json& json, Uuid& uuid) {
    // get_ref itself throws a type_error when the value is not a string; either way uuid is left
    // unchanged on failure.
    const auto parsed = Uuid::parse(json.get_ref<const std::string&>());
    if (!parsed)
        throw nlohmann::json::type_error::create(302, "not a UUID text", &json);
    uuid = *parsed;
}

} // namespace lumvane

std::size_t std::hash<lumvane::Uuid>::operator()(const lumvane::Uuid& uuid) const noexcept {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::memcpy(&high, uuid.bytes().data(), 8);
    std::memcpy(&low, uuid.bytes().data() + 8, 8);
    // Multiplying one half first keeps identifiers with equal halves from all cancelling to zero,
    // and swapped halves from colliding by design.
    return std::hash<std::uint64_t>{}(high ^ (low * 0x9e3779b97f4a7c15ULL));
}
