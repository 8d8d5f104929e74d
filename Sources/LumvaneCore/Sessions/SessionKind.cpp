/*
 * Translates session kinds to and from their stored text and gives their display words, with one
 * switch as the source for all of them.
 */
#include "LumvaneCore/Sessions/SessionKind.h"

#include <nlohmann/json.hpp>

#include "LumvaneCore/Foundation/RawValue.h"

namespace lumvane {

namespace {

// The views point at string literals, so what the lookups return stays valid for the whole run.
struct KindWords {
    std::string_view raw;
    std::string_view name;
    std::string_view initialTitle;
};

constexpr KindWords wordsOf(SessionKind kind) {
    switch (kind) {
    case SessionKind::terminal: return {"terminal", "Terminal", "Terminal"};
    case SessionKind::claude: return {"claude", "Claude", "New session"};
    case SessionKind::codex: return {"codex", "Codex", "Codex"};
    case SessionKind::fx: return {"fx", "fx", "fx"};
    case SessionKind::vorel: return {"vorel", "vorel", "vorel"};
    }
    // Reached by a value outside the enumerators, which gets empty words.
    return {};
}

} // namespace

std::string_view rawValue(SessionKind kind) { return wordsOf(kind).raw; }

// Searches allSessionKinds, so a new kind needs an entry there as well as a case in wordsOf to be
// read back.
std::optional<SessionKind> sessionKind(std::string_view raw) { return caseWithRawValue(allSessionKinds, raw); }

std::string_view name(SessionKind kind) { return wordsOf(kind).name; }

std::string_view initialTitle(SessionKind kind) { return wordsOf(kind).initialTitle; }

void to_json(nlohmann::json& json, SessionKind kind) { json = std::string(rawValue(kind)); }

void from_json(const nlohmann::json& json, SessionKind& kind) {
    const auto* raw = json.get_ptr<const nlohmann::json::string_t*>();
    const auto decoded = raw ? sessionKind(*raw) : std::nullopt;
    // Thrown before the assignment, so kind keeps its old value on failure; a JSON value that
    // isn't a string arrives here with a null raw.
    if (!decoded) throw nlohmann::json::type_error::create(302, "not a session kind", &json);
    kind = *decoded;
}

} // namespace lumvane
