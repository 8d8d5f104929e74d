#include "Lumvane/Engine/LocalProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <glib.h>

namespace lumvane {

namespace {

// What a child that could not run its program tells its parent through the status pipe.
struct ChildFailure {
    int stage; // 0: working folder, 1: terminal, 2: execve
    int error;
};

std::vector<char*> pointers(const std::vector<std::string>& strings) {
    std::vector<char*> result;
    result.reserve(strings.size() + 1);
    for (const auto& s : strings)
        result.push_back(const_cast<char*>(s.c_str()));
    result.push_back(nullptr);
    return result;
}

void writeAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Runs in the forked child: only async-signal-safe calls from here on.
[[noreturn]] void becomeChild(int slave, int status, char* const* argv, char* const* envp, const char* executable,
                              const char* directory) {
    sigset_t all;
    sigemptyset(&all);
    sigprocmask(SIG_SETMASK, &all, nullptr);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &fallback, nullptr);

    ChildFailure failure{1, 0};
    if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) < 0 || dup2(slave, 0) < 0 || dup2(slave, 1) < 0 ||
        dup2(slave, 2) < 0) {
        failure.error = errno;
        writeAll(status, &failure, sizeof failure);
        _exit(127);
    }
    // Every other descriptor closes when the program starts; the status pipe stays until then.
    syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
    if (directory != nullptr && chdir(directory) < 0) {
        failure = {0, errno};
        writeAll(status, &failure, sizeof failure);
        _exit(127);
    }
    execve(executable, argv, envp);
    failure = {2, errno};
    writeAll(status, &failure, sizeof failure);
    _exit(127);
}

std::string describe(const ChildFailure& failure, const LocalProcess::Command& command) {
    const std::string reason = std::strerror(failure.error);
    switch (failure.stage) {
    case 0:
        return "cannot enter " + command.directory.value_or("") + ": " + reason;
    case 1:
        return "cannot take the terminal: " + reason;
    default:
        return "cannot run " + command.executable + ": " + reason;
    }
}

bool prepareTerminal(int slave) {
    termios modes{};
    if (tcgetattr(slave, &modes) < 0)
        return false;
    modes.c_iflag |= IUTF8; // line editing deletes whole UTF-8 characters
    return tcsetattr(slave, TCSANOW, &modes) == 0;
}

} // namespace

struct LocalProcess::Watch {
    LocalProcess* owner; // none once the owner has let go of this child
    std::uint64_t generation;
};

LocalProcess::~LocalProcess() { terminate(); }

std::optional<std::string> LocalProcess::start(const Command& command, unsigned short columns, unsigned short rows) {
    terminate();
    pid_ = 0;

    winsize size{};
    size.ws_col = columns;
    size.ws_row = rows;
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, &size) < 0)
        return std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
    int status[2];
    if (!prepareTerminal(slave) || fcntl(master, F_SETFD, FD_CLOEXEC) < 0 || fcntl(slave, F_SETFD, FD_CLOEXEC) < 0 ||
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK) < 0 || pipe2(status, O_CLOEXEC) < 0) {
        const std::string reason = std::strerror(errno);
        close(master);
        close(slave);
        return "cannot prepare the pseudo-terminal: " + reason;
    }

    std::vector<std::string> argvStrings{command.executable};
    argvStrings.insert(argvStrings.end(), command.arguments.begin(), command.arguments.end());
    const auto argv = pointers(argvStrings);
    const auto envp = pointers(command.environment);
    const char* directory = command.directory ? command.directory->c_str() : nullptr;

    const pid_t child = fork();
    if (child == 0)
        becomeChild(slave, status[1], argv.data(), envp.data(), command.executable.c_str(), directory);
    const int forkError = errno;
    close(slave);
    close(status[1]);
    if (child < 0) {
        close(status[0]);
        close(master);
        return std::string("cannot fork: ") + std::strerror(forkError);
    }

    // The pipe closes without a word when execve succeeds.
    ChildFailure failure{};
    ssize_t heard;
    do
        heard = read(status[0], &failure, sizeof failure);
    while (heard < 0 && errno == EINTR);
    close(status[0]);
    if (heard > 0) {
        close(master);
        watchChild(child, false);
        return describe(failure, command);
    }

    pid_ = child;
    master_ = master;
    ++generation_;
    running_ = true;
    watchChild(child, true);
    return std::nullopt;
}

void LocalProcess::watchChild(pid_t pid, bool reported) {
    auto* watch = new Watch{reported ? this : nullptr, generation_};
    if (reported)
        watch_ = watch;
    g_child_watch_add_full(
        G_PRIORITY_DEFAULT, pid,
        [](GPid, gint waitStatus, gpointer data) {
            auto* w = static_cast<Watch*>(data);
            if (w->owner != nullptr)
                w->owner->exited(w->generation, waitStatus);
        },
        watch, [](gpointer data) { delete static_cast<Watch*>(data); });
}

void LocalProcess::exited(std::uint64_t generation, int waitStatus) {
    if (generation != generation_)
        return;
    watch_ = nullptr;
    running_ = false;
    if (onExit)
        onExit(waitStatus);
}

void LocalProcess::terminate() {
    if (watch_ != nullptr) {
        watch_->owner = nullptr; // the watch still reaps the child, silently
        watch_ = nullptr;
    }
    if (running_ && pid_ > 0)
        kill(pid_, SIGHUP);
    running_ = false;
    closeMaster();
}

void LocalProcess::resize(unsigned short columns, unsigned short rows) const {
    if (master_ < 0)
        return;
    winsize size{};
    size.ws_col = columns;
    size.ws_row = rows;
    ioctl(master_, TIOCSWINSZ, &size);
}

void LocalProcess::closeMaster() {
    if (master_ >= 0)
        close(master_);
    master_ = -1;
}

} // namespace lumvane
