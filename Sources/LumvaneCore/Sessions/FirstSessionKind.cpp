/*
 * Decides which kind the first session gets, and can ask the login shell whether a program exists.
 * loginShellFinds() builds the command with search() and runs it through found(), which spawns the
 * shell and polls it until it exits or the limit passes. choose() needs only a yes or no, so the
 * way of asking is passed in.
 */
#include "LumvaneCore/Sessions/FirstSessionKind.h"

#include <cerrno>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "LumvaneCore/Sessions/SessionLaunch.h"

namespace lumvane {

namespace {

// The pointers borrow from `texts`, which must outlive the result and stay unmodified; the closing
// null ends the list for posix_spawn.
std::vector<char*> pointers(const std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (const auto& text : texts)
        result.push_back(const_cast<char*>(text.c_str()));
    result.push_back(nullptr);
    return result;
}

// Whether the process exited successfully within the limit; ended with its session otherwise.
bool succeeded(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (true) {
        // WNOHANG makes this a poll, so the deadline below can be checked between tries. The poll
        // comes first, so even a limit of zero looks once.
        const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
        if (reaped == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // An interrupted wait is tried again; after any other error there is no child left to wait
        // for.
        if (reaped < 0 && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= end)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The shell leads a session and a process group of its own: whatever it started goes with it.
    ::kill(-pid, SIGKILL);
    // This wait blocks, but the killed shell ends soon; without it the shell would stay a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

} // namespace

std::optional<std::string_view> FirstSessionKind::program(SessionKind kind) {
    switch (kind) {
    case SessionKind::terminal: return std::nullopt;
    case SessionKind::claude: return "claude";
    case SessionKind::codex: return "codex";
    case SessionKind::fx: return "fx";
    case SessionKind::vorel: return "vorel";
    }
    return std::nullopt;
}

std::vector<std::string> FirstSessionKind::search(std::string_view program, const std::vector<std::string>& inheriting,
                                                  const std::optional<std::string>& accountShell) {
    const std::string reader = SessionLaunch::lineReader(inheriting, accountShell);
    // As a login and interactive shell it reads the user's startup files, which may extend PATH.
    // `command -v` fails when it finds nothing, and that exit status is the answer.
    return {reader, "-l", "-i", "-c", "command -v -- " + SessionLaunch::quoted(program, reader)};
}

bool FirstSessionKind::found(const std::vector<std::string>& search, const std::vector<std::string>& environment,
                             std::chrono::milliseconds limit) {
    if (search.empty())
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    // Startup files that read input meet end of file at once instead of waiting on the program's
    // own input.
    for (const int descriptor : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, descriptor, "/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY, 0);
    posix_spawnattr_init(&attributes);
    // A new session makes the child's pid its process group id too, which the kill of `-pid` in
    // succeeded() relies on.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    auto arguments = pointers(search);
    auto variables = pointers(environment);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, search.front().c_str(), &actions, &attributes, arguments.data(), variables.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error directly; the pid is used only after a success.
    return failed == 0 && succeeded(pid, limit);
}

bool FirstSessionKind::loginShellFinds(std::string_view program, const std::vector<std::string>& environment) {
    return found(search(program, environment, SessionLaunch::accountShell()), environment, searchLimit);
}

FirstSessionKind::Choice FirstSessionKind::choose(SessionKind last, bool remembered,
                                                  const std::function<bool(std::string_view)>& finds) {
    const auto needed = program(last);
    // The order keeps `finds` from running needlessly. On a first start with claude not found, the
    // result is a terminal with "claude" as missing.
    if (remembered || !needed || finds(*needed))
        return {last, std::nullopt};
    return {SessionKind::terminal, needed};
}

} // namespace lumvane
