#include "LumvaneCore/Sessions/SessionLaunch.h"

#include <algorithm>
#include <array>

#include <pwd.h>
#include <unistd.h>

namespace lumvane {

namespace {

std::string_view variableName(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// The value of the first entry named name, as getenv would find it.
std::optional<std::string_view> variable(const std::vector<std::string>& environment, std::string_view name) {
    for (const auto& entry : environment)
        if (variableName(entry) == name)
            return entry.size() > name.size() ? std::string_view(entry).substr(name.size() + 1) : std::string_view{};
    return std::nullopt;
}

// Removes every entry named name (the inherited list may hold several) and, with a value, adds one.
void setVariable(std::vector<std::string>& environment, std::string_view name, std::optional<std::string_view> value) {
    std::erase_if(environment, [&](const std::string& entry) { return variableName(entry) == name; });
    if (value)
        environment.push_back(std::string(name) + "=" + std::string(*value));
}

std::string shellOf(const std::vector<std::string>& inheriting, const std::optional<std::string>& accountShell) {
    if (const auto shell = variable(inheriting, "SHELL"); shell && !shell->empty())
        return std::string(*shell);
    if (accountShell && !accountShell->empty())
        return *accountShell;
    return std::string(SessionLaunch::fallbackShell);
}

// The last component of a shell's path, trailing "/" ignored.
std::string_view shellName(std::string_view shellPath) {
    const auto end = shellPath.find_last_not_of('/');
    if (end == std::string_view::npos)
        return {};
    const auto trimmed = shellPath.substr(0, end + 1);
    return trimmed.substr(trimmed.find_last_of('/') + 1);
}

bool isFish(std::string_view shellPath) { return shellName(shellPath) == "fish"; }

// Shells that read the command line as written: the POSIX family, and fish with its own quoting.
constexpr std::array<std::string_view, 15> posixShells{"sh",  "bash",  "rbash", "dash", "ash",  "zsh",  "ksh", "ksh93",
                                                       "mksh", "lksh", "pdksh", "oksh", "loksh", "yash", "posh"};

// Who reads the command line. Another shell (csh, PowerShell, nushell, xonsh, ...) has other
// quoting rules, so a folder or id holding a quote could become commands of its own there;
// /bin/sh reads the line for it instead, and a plain terminal still execs the user's shell.
std::string readerOf(const std::string& shell) {
    const auto name = shellName(shell);
    const bool readsLine =
        name == "fish" || std::find(posixShells.begin(), posixShells.end(), name) != posixShells.end();
    return readsLine ? shell : std::string(SessionLaunch::fallbackShell);
}

std::string replacingAll(std::string_view text, char from, std::string_view to) {
    std::string result;
    for (const char c : text) {
        if (c == from)
            result += to;
        else
            result += c;
    }
    return result;
}

// Asks for codex's help first and starts it without its background daemon when it offers that.
constexpr std::string_view codexProgram =
    "/bin/sh -c 'h=$(codex --help </dev/null 2>/dev/null) && case $h in *--no-daemon*) exec codex --no-daemon;; "
    "esac; exec codex'";

// The kind's program, quoted for reader, the shell that reads the line; a plain terminal becomes
// the user's shell.
std::string program(const SessionLaunch::Subject& subject, bool resuming, std::string_view shell,
                    std::string_view reader) {
    switch (subject.kind) {
    case SessionKind::terminal:
        return SessionLaunch::quoted(shell, reader) + " -l -i";
    case SessionKind::claude:
        return std::string("claude ") + (resuming ? "--resume" : "--session-id") + " " + subject.id.shownText();
    case SessionKind::codex:
        return std::string(codexProgram);
    case SessionKind::fx:
        return "fx";
    case SessionKind::vorel:
        return subject.vorelSession ? "vorel --resume=" + SessionLaunch::quoted(*subject.vorelSession, reader) : "vorel";
    }
    return {};
}

std::vector<std::string> environmentFor(SessionKind kind, std::vector<std::string> environment) {
    setVariable(environment, "TERM", SessionLaunch::terminalType);
    setVariable(environment, "TERM_PROGRAM",
                kind == SessionKind::claude ? std::optional(SessionLaunch::terminalProgram) : std::nullopt);
    setVariable(environment, "COLORTERM", "truecolor");
    for (const auto name : SessionLaunch::hookVariables)
        setVariable(environment, name, std::nullopt);
    setVariable(environment, "TERM_PROGRAM_VERSION", std::nullopt);
    return environment;
}

} // namespace

SessionLaunch::SessionLaunch(const Subject& subject, std::string_view folder, bool resuming,
                             const std::vector<std::string>& inheriting, const std::optional<std::string>& accountShell)
    : environment(environmentFor(subject.kind, inheriting)) {
    const auto shell = shellOf(inheriting, accountShell);
    executable = readerOf(shell);
    const auto commandLine =
        "cd -- " + quoted(folder, executable) + " && exec " + program(subject, resuming, shell, executable);
    arguments = {"-l", "-i", "-c", commandLine};
}

SessionLaunch::SessionLaunch(const Session& session, const std::optional<std::string>& folder, bool resuming,
                             const std::vector<std::string>& inheriting, const std::optional<std::string>& accountShell)
    : SessionLaunch(Subject{session.kind, session.id, session.vorelSession}, folder.value_or(session.directory), resuming,
                    inheriting, accountShell) {}

std::string SessionLaunch::lineReader(const std::vector<std::string>& inheriting,
                                      const std::optional<std::string>& accountShell) {
    return readerOf(shellOf(inheriting, accountShell));
}

std::optional<std::string> SessionLaunch::accountShell() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_shell == nullptr || *found->pw_shell == '\0')
        return std::nullopt;
    return std::string(found->pw_shell);
}

std::string SessionLaunch::quoted(std::string_view text, std::string_view shellPath) {
    std::string result(1, '\'');
    result += isFish(shellPath) ? replacingAll(replacingAll(text, '\\', "\\\\"), '\'', "\\'")
                                : replacingAll(text, '\'', "'\\''");
    result += '\'';
    return result;
}

} // namespace lumvane
