#include "LumvaneCore/ProgramOutput/ProgramNotice.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "LumvaneCore/Foundation/RawValue.h"
#include "LumvaneCore/Foundation/Utf8.h"

namespace lumvane {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The field at index between ";" separators; none when the text has fewer fields.
std::optional<std::string_view> field(std::string_view text, std::size_t index) {
    for (; index > 0; --index) {
        const std::size_t separator = text.find(';');
        if (separator == std::string_view::npos)
            return std::nullopt;
        text.remove_prefix(separator + 1);
    }
    return text.substr(0, text.find(';'));
}

// A decimal integer with an optional sign, held to 0 to 100; none when it is not a number or
// does not fit in 64 bits.
std::optional<std::uint8_t> clampedPercentage(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit))
        return std::nullopt;
    // The magnitude of the most negative 64-bit value is one more than the largest positive one.
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    std::uint64_t magnitude = 0;
    for (const char c : text) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (negative)
        return 0;
    return static_cast<std::uint8_t>(std::min<std::uint64_t>(magnitude, 100));
}

std::optional<ProgramNotice::Progress> progressOf(std::string_view payload) {
    if (std::any_of(payload.begin(), payload.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return std::nullopt;
    if (field(payload, 0) != "4")
        return std::nullopt;
    const auto stateField = field(payload, 1);
    if (!stateField || stateField->size() != 1 || !isDigit(stateField->front()))
        return std::nullopt;
    const auto state = ProgramNotice::progressState(stateField->front() - '0');
    if (!state)
        return std::nullopt;
    ProgramNotice::Progress progress{*state};
    if (const auto valueField = field(payload, 2); valueField && !valueField->empty()) {
        const auto value = clampedPercentage(*valueField);
        if (!value)
            return std::nullopt;
        progress.value = *value;
    } else if (*state == ProgramNotice::ProgressState::set) {
        progress.value = 0;
    }
    if (*state == ProgramNotice::ProgressState::remove)
        progress.value = std::nullopt;
    return progress;
}

// Digits running to the end or up to a ";": the numbered commands of other terminals.
bool isNumberedCommand(std::string_view payload) {
    const std::size_t digits = std::min(payload.find_first_not_of("0123456789"), payload.size());
    return digits > 0 && (digits == payload.size() || payload[digits] == ';');
}

} // namespace

ProgramNotice::Parsed ProgramNotice::osc777(std::string_view payload) {
    if (!Utf8::isValid(payload))
        return Parsed::ignored();
    return payload.substr(0, payload.find(';')) == "notify" ? Parsed::notice() : Parsed::ignored();
}

ProgramNotice::Parsed ProgramNotice::osc9(std::string_view payload) {
    if (const auto progress = progressOf(payload))
        return Parsed::progress(*progress);
    if (!payload.empty() && !isNumberedCommand(payload) && Utf8::isValid(payload))
        return Parsed::notice();
    return Parsed::ignored();
}

std::optional<ProgramNotice::ProgressState> ProgramNotice::progressState(int raw) {
    return caseWithRawValue(allProgressStates, raw);
}

int rawValue(ProgramNotice::ProgressState state) { return static_cast<int>(state); }

} // namespace lumvane
