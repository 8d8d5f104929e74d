#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LumvaneCore/Sessions/SessionKind.h"

namespace lumvane {

// The kind of the session a start makes when it restored none: the last kind. On a first start
// nothing was chosen yet and the last kind is only the default one; when the user's login shell
// finds no program of that kind, such a first session would fail at once, so it is a plain
// terminal instead. What the user chose once is always kept, found or not.
struct FirstSessionKind {
    // The program a kind runs; none for a plain terminal.
    static std::optional<std::string_view> program(SessionKind kind);

    // The login shell's own search for a program, as a session's launch would start that shell:
    // the executable and its arguments.
    static std::vector<std::string> search(std::string_view program, const std::vector<std::string>& inheriting,
                                           const std::optional<std::string>& accountShell);
    // Runs a search in a session of its own with nothing to read and nowhere to print. A shell that
    // has not answered within the limit is ended and counts as not finding the program.
    static bool found(const std::vector<std::string>& search, const std::vector<std::string>& environment,
                      std::chrono::milliseconds limit);
    static constexpr std::chrono::milliseconds searchLimit{3000};
    // Whether the user's login shell finds the program: its search, run within the limit.
    static bool loginShellFinds(std::string_view program, const std::vector<std::string>& environment);

    struct Choice {
        SessionKind kind = SessionKind::terminal;
        // The last kind's program that was not found, when the choice fell back to a terminal.
        std::optional<std::string_view> missing;
        friend bool operator==(const Choice&, const Choice&) = default;
    };
    // `finds` is asked only on a first start and only for a kind that runs a program.
    static Choice choose(SessionKind last, bool remembered, const std::function<bool(std::string_view)>& finds);
};

} // namespace lumvane
