#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lumvane {

// Programs in a session (coding agents and their hooks above all) report what they are doing
// through the private sequence OSC 7501. This is the parser of its payload (the bytes after
// "7501;" up to the terminator) and the definition of what it may carry.
struct ProgramStatus {
    enum class State { idle, working, blocked, done, error, clear };
    static constexpr std::array allStates{State::idle, State::working, State::blocked,
                                          State::done, State::error, State::clear};

    // Why a blocked program waits.
    enum class Blocker { permission, question, auth };
    static constexpr std::array allBlockers{Blocker::permission, Blocker::question, Blocker::auth};

    struct Report {
        State state = State::idle;
        // The id path of the reporter; empty is the session's root reporter.
        std::vector<std::string> id{};
        // Only ever set with blocked.
        std::optional<Blocker> kind{};
        // 0 to 100; only ever set with working or blocked.
        std::optional<int> progress{};
        // Never empty.
        std::optional<std::string> title{};
        // The reporting app's name; never empty.
        std::optional<std::string> app{};
        friend bool operator==(const Report&, const Report&) = default;
    };

    struct Parsed {
        struct Query {
            friend bool operator==(const Query&, const Query&) = default;
        };
        struct Ignored {
            friend bool operator==(const Ignored&, const Ignored&) = default;
        };
        std::variant<Report, Query, Ignored> value;

        static Parsed report(Report report) { return {std::move(report)}; }
        static Parsed query() { return {Query{}}; }
        static Parsed ignored() { return {Ignored{}}; }
        friend bool operator==(const Parsed&, const Parsed&) = default;
    };

    // The longest payload that is read at all.
    static constexpr std::size_t payloadLimit = 4087;
    // The answer to a query: ESC ] 7501;? ESC backslash.
    static constexpr std::string_view reply = "\x1b]7501;?\x1b\\";

    static Parsed parse(std::string_view payload);

    // Exactly the raw values (lower case); anything else is none.
    static std::optional<State> state(std::string_view raw);
    static std::optional<Blocker> blocker(std::string_view raw);
};

std::string_view rawValue(ProgramStatus::State state);
std::string_view rawValue(ProgramStatus::Blocker blocker);

} // namespace lumvane
