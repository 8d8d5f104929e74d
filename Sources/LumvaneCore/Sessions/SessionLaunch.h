#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LumvaneCore/Sessions/Session.h"
#include "LumvaneCore/Sessions/SessionKind.h"
#include "LumvaneCore/Foundation/Uuid.h"

namespace lumvane {

// The one command that starts a session's program: the user's login shell, as a login and
// interactive shell, told to change into the start folder and then replace itself with the
// kind's program, so the process the engine started ends up running the program itself.
struct SessionLaunch {
    std::string executable;             // the login shell; /bin/sh for one that reads neither POSIX nor fish lines
    std::vector<std::string> arguments; // "-l", "-i", "-c" and the command line
    std::vector<std::string> environment; // name=value, for execve

    // What a launch needs to know of the session it starts.
    struct Subject {
        SessionKind kind = SessionKind::terminal;
        Uuid id;
        std::optional<std::string> vorelSession; // the id a vorel agent reported, to resume by
        friend bool operator==(const Subject&, const Subject&) = default;
    };

    static constexpr std::string_view fallbackShell = "/bin/sh";
    static constexpr std::string_view terminalType = "xterm-256color";
    static constexpr std::string_view terminalProgram = "ghostty";
    // Variables of the application's own hooks that must never reach a session's program.
    static constexpr std::array<std::string_view, 2> hookVariables{"LUMVANE_WAITING", "LUMVANE_TURN"};

    // inheriting is the application's environment (name=value strings); accountShell is the
    // user's shell from the password database, used when SHELL is unset or empty.
    SessionLaunch(const Subject& subject, std::string_view folder, bool resuming,
                  const std::vector<std::string>& inheriting, const std::optional<std::string>& accountShell);

    // The launch of a session in folder, or in its own folder when none is given; resuming says
    // whether a claude session's conversation already exists.
    SessionLaunch(const Session& session, const std::optional<std::string>& folder, bool resuming,
                  const std::vector<std::string>& inheriting, const std::optional<std::string>& accountShell);

    // The login shell of the password database entry of this process's user; none when there is
    // no entry or it names no shell.
    static std::optional<std::string> accountShell();
    // The shell that reads a launch's command line: the login shell, or /bin/sh for one that
    // reads neither POSIX nor fish lines.
    static std::string lineReader(const std::vector<std::string>& inheriting, const std::optional<std::string>& accountShell);

    // text as one word for the shell at shellPath: fish reads backslashes inside single quotes.
    static std::string quoted(std::string_view text, std::string_view shellPath);

    friend bool operator==(const SessionLaunch&, const SessionLaunch&) = default;
};

} // namespace lumvane
