#include "Lumvane/Engine/LocalProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <glib-unix.h>
#include <glib.h>

#include "LumvaneCore/Processes/ProcessTable.h"
#include "LumvaneCore/Processes/SessionRoot.h"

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

// How often a child kept for its session looks whether that session still holds a process.
constexpr guint sessionCheckMilliseconds = 1000;

// The wait status of an exit as waitid tells it.
int waitStatus(const siginfo_t& info) {
    switch (info.si_code) {
    case CLD_EXITED:
        return (info.si_status & 0xff) << 8;
    case CLD_KILLED:
        return info.si_status & 0x7f;
    case CLD_DUMPED:
        return (info.si_status & 0x7f) | WCOREFLAG;
    default:
        return 0;
    }
}

// The child's wait status once it has exited, leaving it unreaped; none while it runs. A child
// there is nothing left to wait for cannot run any more: it reads as having exited.
std::optional<int> exitStatus(pid_t child) {
    siginfo_t info{};
    int answer;
    do
        answer = ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT);
    while (answer < 0 && errno == EINTR);
    if (answer < 0)
        return 0;
    if (info.si_pid == 0)
        return std::nullopt;
    return waitStatus(info);
}

// Whether a process other than the exited child lives in the session the child led. An unreadable
// table counts as yes: it is asked again.
bool sessionLivesOn(pid_t child) {
    const auto table = ProcessTable::snapshot();
    if (!table)
        return true;
    const auto row = std::ranges::find_if(*table, [&](const ProcessIdentity& each) { return each.pid == child; });
    return row != table->end() && SessionRoot{*row}.work(table, ProcessTable::session) == SessionRoot::Work::running;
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
    pid_t pid;
    int descriptor; // the child's process descriptor, readable once it has exited

    static gboolean ended(gint, GIOCondition, gpointer data);
    static gboolean check(gpointer data);
    // Reaps the child and goes.
    void finish();
};

gboolean LocalProcess::Watch::ended(gint, GIOCondition, gpointer data) {
    auto* watch = static_cast<Watch*>(data);
    const auto status = exitStatus(watch->pid);
    if (!status)
        return G_SOURCE_CONTINUE;
    LocalProcess* owner = watch->owner;
    const auto generation = watch->generation;
    const bool outlived = sessionLivesOn(watch->pid);
    if (outlived)
        g_timeout_add(sessionCheckMilliseconds, &Watch::check, watch);
    else
        watch->finish();
    if (owner != nullptr)
        owner->exited(generation, *status, outlived);
    return G_SOURCE_REMOVE;
}

gboolean LocalProcess::Watch::check(gpointer data) {
    auto* watch = static_cast<Watch*>(data);
    if (sessionLivesOn(watch->pid))
        return G_SOURCE_CONTINUE;
    LocalProcess* owner = watch->owner;
    const auto generation = watch->generation;
    watch->finish();
    if (owner != nullptr)
        owner->reaped(generation);
    return G_SOURCE_REMOVE;
}

void LocalProcess::Watch::finish() {
    while (::waitpid(pid, nullptr, WNOHANG) < 0 && errno == EINTR) {
    }
    ::close(descriptor);
    delete this;
}

LocalProcess::~LocalProcess() { terminate(); }

std::optional<std::string> LocalProcess::start(const Command& command, unsigned short columns, unsigned short rows) {
    terminate();
    pid_ = 0;
    execError_.reset();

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
        if (failure.stage == 2)
            execError_ = failure.error;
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
    auto* watch = new Watch{reported ? this : nullptr, generation_, pid, static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))};
    if (reported)
        watch_ = watch;
    if (watch->descriptor >= 0) {
        g_unix_fd_add(watch->descriptor, G_IO_IN, &Watch::ended, watch);
        return;
    }
    // Without a process descriptor GLib's own watch reaps the child at its exit.
    g_child_watch_add_full(
        G_PRIORITY_DEFAULT, pid,
        [](GPid, gint waitStatus, gpointer data) {
            auto* w = static_cast<Watch*>(data);
            if (w->owner != nullptr)
                w->owner->exited(w->generation, waitStatus, false);
        },
        watch, [](gpointer data) { delete static_cast<Watch*>(data); });
}

void LocalProcess::exited(std::uint64_t generation, int waitStatus, bool outlived) {
    if (generation != generation_)
        return;
    if (!outlived)
        watch_ = nullptr;
    running_ = false;
    outlived_ = outlived;
    if (onExit)
        onExit(waitStatus);
}

void LocalProcess::reaped(std::uint64_t generation) {
    if (generation != generation_)
        return;
    watch_ = nullptr;
    outlived_ = false;
}

void LocalProcess::terminate() {
    if (watch_ != nullptr) {
        watch_->owner = nullptr; // the watch still reaps the child, silently
        watch_ = nullptr;
    }
    if (running_ && pid_ > 0)
        kill(pid_, SIGHUP);
    running_ = false;
    outlived_ = false;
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
