#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <sys/types.h>

namespace lumvane {

// A child program of our own on a new pseudo-terminal: its own process session with the terminal
// as its controlling terminal. Only the terminal view uses it; the rest of the application sees it
// through the view.
//
// Reaping: the child is collected in exactly one place, the watch that `start` adds for every child
// it forks (see `watchChild`). The watch is the only waiter on the pid, so the exit status is never
// lost to another waitpid, the pid can never be reused while anyone here still names it, and a
// child outliving this object (terminated, or its start failed) is still reaped rather than left a
// zombie. Nothing else in the application may wait for a session's child.
//
// The child leads the process session of its terminal, and what it leaves running there (a job
// started with `&`, an agent's helpers) stays in that session after it exits. Its exit is told at
// once, but the child is reaped only once no other process lives in its session: until then its
// zombie holds its pid, which is the session's id, so no other process can take that number while
// the session is told by it. (Without process descriptors, on an old kernel, the child is reaped at
// its exit.)
class LocalProcess {
public:
    struct Command {
        std::string executable;             // a path, run with execve as it is
        std::vector<std::string> arguments; // after the program name, which is the executable
        std::vector<std::string> environment; // "name=value"
        std::optional<std::string> directory; // only when asked: else the child starts where we are
    };

    LocalProcess() = default;
    ~LocalProcess();
    LocalProcess(const LocalProcess&) = delete;
    LocalProcess& operator=(const LocalProcess&) = delete;

    // Starts the command on a fresh pseudo-terminal of the given size, after terminating a child
    // still running. None on success; else why the start failed (nothing is left running then).
    std::optional<std::string> start(const Command& command, unsigned short columns, unsigned short rows);

    // Hangs the terminal up and signals the child; its exit is then no longer reported.
    void terminate();
    void resize(unsigned short columns, unsigned short rows) const;

    pid_t pid() const { return pid_; }
    int master() const { return master_; }
    std::uint64_t generation() const { return generation_; }
    bool running() const { return running_; }
    // The child of the current start has exited and processes of its session live on: it is kept
    // unreaped until they are gone.
    bool outlived() const { return outlived_; }
    // Why the last start could not run the program itself (execve's errno); none when it ran, or
    // when the start failed before.
    std::optional<int> execError() const { return execError_; }

    // The child of the current start was reaped, with its wait status. Not called after terminate.
    std::function<void(int waitStatus)> onExit;

private:
    struct Watch;
    void watchChild(pid_t pid, bool reported);
    void exited(std::uint64_t generation, int waitStatus, bool outlived);
    void reaped(std::uint64_t generation);
    void closeMaster();

    pid_t pid_ = 0;
    int master_ = -1;
    std::uint64_t generation_ = 0;
    bool running_ = false;
    bool outlived_ = false;
    std::optional<int> execError_;
    Watch* watch_ = nullptr; // the watch of the current child, while it reports to us
};

} // namespace lumvane
