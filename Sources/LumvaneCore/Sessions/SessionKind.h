#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumvane {

// What a session runs: a plain login shell, or one of the command-line coding agents.
enum class SessionKind { terminal, claude, codex, fx, vorel };

inline constexpr std::array allSessionKinds{SessionKind::terminal, SessionKind::claude, SessionKind::codex,
                                            SessionKind::fx, SessionKind::vorel};

// The text stored in sessions.json and session-kind.json.
std::string_view rawValue(SessionKind kind);
// Exactly the five raw values, case-sensitive; anything else is none.
std::optional<SessionKind> sessionKind(std::string_view raw);

// The kind's name as menus and sheets show it.
std::string_view name(SessionKind kind);
// The title a new session of this kind carries until it is given one or its agent names it.
std::string_view initialTitle(SessionKind kind);

// Stored as the raw value; any other JSON value fails to decode.
void to_json(nlohmann::json& json, SessionKind kind);
void from_json(const nlohmann::json& json, SessionKind& kind);

} // namespace lumvane
