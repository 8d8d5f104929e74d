/*
 * Turns the payload of an OSC 7501 sequence into a report, a query or nothing. The payload is
 * split at ":" into key=value fields, and their raw text is held as views until a known state has
 * been found; only then is a report filled with copies. Faults weigh differently: some skip one
 * field, others make the split fail and the whole payload is ignored. Values that must obey hard
 * limits are checked during the split and decoded again when the report is built.
 */
#include "LumvaneCore/ProgramOutput/ProgramStatus.h"

#include <algorithm>

#include "LumvaneCore/Foundation/Base64.h"
#include "LumvaneCore/Foundation/RawValue.h"
#include "LumvaneCore/Foundation/UnicodeText.h"
#include "LumvaneCore/Foundation/Utf8.h"

namespace lumvane {

namespace {

constexpr std::size_t keyLimit = 16;
constexpr std::size_t idLimit = 128;
constexpr std::size_t idSegmentLimit = 8;
constexpr std::size_t nameLimit = 32;

// Both sizes are in bytes. Unpadded text can slip past the encoded limit alone: 2732 characters
// without "=" decode to 683 * 3 = 2049 bytes, one over the message limit.
struct TextLimits {
    std::size_t encoded;
    std::size_t decoded;
};
constexpr TextLimits titleLimits{256, 192};
constexpr TextLimits messageLimits{2732, 2048};

bool isAsciiAlphanumeric(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isKeyByte(char c) { return c >= 'a' && c <= 'z'; }

// "=" is allowed for Base64 padding. ":" can never occur in a value, since it separates fields.
bool isValueByte(char c) {
    return isAsciiAlphanumeric(c) || c == '+' || c == ',' || c == '-' || c == '.' || c == '/' || c == '_' || c == '=';
}

// An id segment or an app name.
bool isName(std::string_view text) {
    return !text.empty() && text.size() <= nameLimit && std::all_of(text.begin(), text.end(), [](char c) {
        return isAsciiAlphanumeric(c) || c == '+' || c == '-' || c == '.' || c == '_';
    });
}

template <typename Predicate>
bool allOf(std::string_view text, Predicate predicate) {
    return std::all_of(text.begin(), text.end(), predicate);
}

std::string_view trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Calls visit(piece) for every piece between separators, empty pieces included; stops early when
// visit answers false, and then answers false itself.
template <typename Visit>
bool eachPiece(std::string_view text, char separator, Visit&& visit) {
    // Empty text still yields one empty piece, and "a//b" split at "/" yields "a", "" and "b".
    for (;;) {
        const std::size_t at = text.find(separator);
        if (!visit(text.substr(0, at)))
            return false;
        if (at == std::string_view::npos)
            return true;
        text.remove_prefix(at + 1);
    }
}

std::optional<std::vector<std::string>> idSegments(std::string_view text) {
    if (text.size() > idLimit)
        return std::nullopt;
    std::vector<std::string> segments;
    const bool valid = eachPiece(text, '/', [&](std::string_view piece) {
        // The count is tested before adding, so a ninth segment fails. An empty piece is no name,
        // so "", "/a" and "a//b" are all refused.
        if (segments.size() == idSegmentLimit || !isName(piece))
            return false;
        segments.emplace_back(piece);
        return true;
    });
    return valid ? std::optional(std::move(segments)) : std::nullopt;
}

// Base64 whose "=" padding may be left out, decoding to text without controls.
std::optional<std::string> decoded(std::string_view text, TextLimits limits) {
    // Checked before decoding, so oversized text costs no decoding work.
    if (text.size() > limits.encoded)
        return std::nullopt;
    auto bytes = Base64::decodeUnpadded(text);
    if (!bytes || bytes->size() > limits.decoded || !Utf8::isValid(*bytes) || UnicodeText::containsControl(*bytes))
        return std::nullopt;
    return bytes;
}

// A value that breaks one of these drops the whole payload, not only its field.
bool isWithinLimits(std::string_view key, std::string_view value) {
    // A message is only checked: it can drop the payload but has no place in Fields. Unknown keys
    // pass, so a payload carrying extra keys is still read.
    if (key == "id")
        return idSegments(value).has_value();
    if (key == "msg")
        return decoded(value, messageLimits).has_value();
    if (key == "title")
        return decoded(value, titleLimits).has_value();
    if (key == "app")
        return value.size() <= nameLimit;
    return true;
}

// Three digits at most, so the sum cannot overflow: "007" gives 7, "101" and "" give none.
std::optional<int> percentDigits(std::string_view digits) {
    if (digits.empty() || digits.size() > 3 || !allOf(digits, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value <= 100 ? std::optional(value) : std::nullopt;
}

// The values of the keys that are read; a later field replaces an earlier one.
struct Fields {
    // These views point into the payload and must not outlive it.
    std::optional<std::string_view> state, id, kind, progress, title, app;

    void store(std::string_view key, std::string_view value) {
        for (auto [name, field] : {std::pair{"state", &state}, {"id", &id}, {"kind", &kind},
                                   {"progress", &progress}, {"title", &title}, {"app", &app}}) {
            if (key == name)
                *field = value;
        }
    }
};

// Splits the payload into its fields; none when one of them drops the whole payload.
std::optional<Fields> fieldsOf(std::string_view payload) {
    Fields fields;
    const bool kept = eachPiece(payload, ':', [&](std::string_view field) {
        // Splitting at the first "=" keeps padding in the value: "title=YQ==" gives "YQ==".
        const std::size_t equals = field.find('=');
        if (equals == std::string_view::npos)
            return true;
        const std::string_view key = trimmed(field.substr(0, equals));
        const std::string_view value = trimmed(field.substr(equals + 1));
        if (key.empty())
            return true;
        // Tested before the key's characters, so an overlong key drops the payload whatever it
        // contains.
        if (key.size() > keyLimit)
            return false;
        // Only this field is lost, and an earlier value for the key stands. "id=a@b" is skipped
        // here, while "id=a,b" passes and then drops the payload below, as "," is no name
        // character.
        if (!allOf(key, isKeyByte) || !allOf(value, isValueByte))
            return true;
        // Repeated keys are each checked, even when a later field would replace the bad value.
        if (!isWithinLimits(key, value))
            return false;
        fields.store(key, value);
        return true;
    });
    return kept ? std::optional(fields) : std::nullopt;
}

} // namespace

ProgramStatus::Parsed ProgramStatus::parse(std::string_view payload) {
    if (payload.size() > payloadLimit)
        return Parsed::ignored();
    if (payload == "?")
        return Parsed::query();
    const auto fields = fieldsOf(payload);
    // The last state field decides: "state=done:state=other" is ignored, not read as done.
    const auto reported = fields && fields->state ? state(*fields->state) : std::nullopt;
    if (!reported)
        return Parsed::ignored();
    Report report;
    report.state = *reported;
    // Never none here: the split has already accepted this same text as an id.
    if (fields->id)
        report.id = *idSegments(*fields->id);
    // An unknown kind leaves the report blocked without a kind.
    if (report.state == State::blocked && fields->kind)
        report.kind = blocker(*fields->kind);
    if ((report.state == State::working || report.state == State::blocked) && fields->progress)
        report.progress = percentDigits(*fields->progress);
    if (fields->title) {
        // "title=" decodes to empty text, which is left out to keep the report's title never
        // empty.
        if (auto title = decoded(*fields->title, titleLimits); title && !title->empty())
            report.title = std::move(title);
    }
    // Length was enforced during the split; an empty app or one with other characters, such as
    // "a/b", loses only the app.
    if (fields->app && isName(*fields->app))
        report.app = std::string(*fields->app);
    return Parsed::report(std::move(report));
}

std::optional<ProgramStatus::State> ProgramStatus::state(std::string_view raw) {
    return caseWithRawValue(allStates, raw);
}

std::optional<ProgramStatus::Blocker> ProgramStatus::blocker(std::string_view raw) {
    return caseWithRawValue(allBlockers, raw);
}

std::string_view rawValue(ProgramStatus::State state) {
    // Without a default label, compilers can warn when a new state has no word here.
    switch (state) {
    case ProgramStatus::State::idle: return "idle";
    case ProgramStatus::State::working: return "working";
    case ProgramStatus::State::blocked: return "blocked";
    case ProgramStatus::State::done: return "done";
    case ProgramStatus::State::error: return "error";
    case ProgramStatus::State::clear: return "clear";
    }
    return {};
}

std::string_view rawValue(ProgramStatus::Blocker blocker) {
    switch (blocker) {
    case ProgramStatus::Blocker::permission: return "permission";
    case ProgramStatus::Blocker::question: return "question";
    case ProgramStatus::Blocker::auth: return "auth";
    }
    return {};
}

} // namespace lumvane
