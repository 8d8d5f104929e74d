#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace lumvane::testing {

// A process the test makes. When the value goes away, also when the test fails half-way, the
// child and everything in the session or process group it leads is killed, together with any
// session led by a process handed to `alsoEnd` (a daemon that left the session), and the child
// is reaped. A child the test reaped itself is left alone: its number is no longer its own.
class ChildProcess {
public:
    // Forks; the child runs `body` and then exits with status 0.
    explicit ChildProcess(const std::function<void()>& body) {
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            // A test program that crashes or is killed runs no destructor: the child goes with it.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(1);
            body();
            ::_exit(0);
        }
    }
    // Forks and executes `arguments` (looked up on PATH).
    static ChildProcess running(std::vector<std::string> arguments, const std::function<void()>& before = {}) {
        return ChildProcess([arguments, before] {
            if (before)
                before();
            std::vector<char*> vector;
            for (const auto& argument : arguments)
                vector.push_back(const_cast<char*>(argument.c_str()));
            vector.push_back(nullptr);
            ::execvp(vector[0], vector.data());
            ::_exit(127);
        });
    }

    ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_), reaped_(other.reaped_), also_(std::move(other.also_)) {
        other.pid_ = -1;
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ~ChildProcess() { end(); }

    pid_t pid() const { return pid_; }

    // Reaps the child once it has exited; the wait status, or -1 while it still runs.
    int reap(bool block) {
        if (pid_ <= 0 || reaped_)
            return -1;
        int status = 0;
        if (::waitpid(pid_, &status, block ? 0 : WNOHANG) == pid_) {
            reaped_ = true;
            return status;
        }
        return -1;
    }

    void alsoEnd(pid_t pid) { also_.push_back(pid); }

    void end() {
        if (pid_ <= 0)
            return;
        // Once reaped, the child's number is free and may already name another process: what the
        // test left of that tree it ended itself before reaping. The daemons handed over still run.
        std::vector<pid_t> leaders = also_;
        if (!reaped_)
            leaders.push_back(pid_);
        // A few rounds, so that a process forked while the first round ran is found as well.
        for (int round = 0; round < 3; ++round) {
            for (const pid_t leader : leaders)
                for (const pid_t member : membersOf(leader))
                    ::kill(member, SIGKILL);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!reaped_) {
            ::kill(pid_, SIGKILL);
            reap(true);
        }
        pid_ = -1;
    }

    // Processes whose session or process group is `leader`, and the leader's descendants. A
    // number in use as a session or group id is never handed to a new process, so these are the
    // leader's own.
    static std::vector<pid_t> membersOf(pid_t leader) {
        std::map<pid_t, pid_t> parents;
        std::set<pid_t> members;
        DIR* folder = ::opendir("/proc");
        if (folder == nullptr)
            return {};
        while (const dirent* entry = ::readdir(folder)) {
            const pid_t pid = std::atoi(entry->d_name);
            if (pid <= 1 || pid == ::getpid())
                continue;
            std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            if (!std::getline(file, line) || line.rfind(')') == std::string::npos)
                continue;
            std::istringstream fields(line.substr(line.rfind(')') + 1));
            std::string state;
            pid_t parent = 0, group = 0, session = 0;
            fields >> state >> parent >> group >> session;
            parents[pid] = parent;
            if (group == leader || session == leader)
                members.insert(pid);
        }
        ::closedir(folder);
        for (const auto& [pid, parent] : parents) {
            std::set<pid_t> seen;
            for (pid_t up = pid; up > 1 && seen.insert(up).second; up = parents.count(up) ? parents[up] : 0)
                if (up == leader)
                    members.insert(pid);
        }
        return {members.begin(), members.end()};
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::vector<pid_t> also_;
};

// Polls `condition` every millisecond for up to `limit`; whether it came true.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace lumvane::testing
