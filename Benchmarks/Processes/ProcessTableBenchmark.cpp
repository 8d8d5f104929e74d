#include "LumvaneCore/Processes/ProcessTable.h"

#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using lumvane::ProcessTable;

namespace {

constexpr std::size_t wantedProcesses = 400;
constexpr std::size_t sessions = 50;

// Idle children that make the table a realistic size, and terminal sessions whose leader is in
// front of its pseudo-terminal as a shell at its prompt is. All are killed when the program ends.
class Population {
public:
    static Population& shared() {
        static Population population;
        return population;
    }
    struct Session {
        pid_t leader;
        int master;
    };
    const std::vector<Session>& sessionsOnTerminals() const { return sessions_; }

    ~Population() {
        for (const pid_t pid : children_)
            ::kill(pid, SIGKILL);
        for (const pid_t pid : children_)
            ::waitpid(pid, nullptr, 0);
        for (const auto& session : sessions_)
            ::close(session.master);
    }

private:
    Population() {
        for (std::size_t index = 0; index < sessions; ++index) {
            int master = -1, slave = -1;
            if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
                break;
            const pid_t leader = spawn([slave] {
                ::setsid();
                ::ioctl(slave, TIOCSCTTY, 0);
            });
            ::close(slave);
            sessions_.push_back({leader, master});
        }
        const auto table = ProcessTable::snapshot();
        for (std::size_t count = table ? table->size() : 0; count < wantedProcesses; ++count)
            spawn({});
    }
    pid_t spawn(const std::function<void()>& first) {
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Also when the benchmark crashes or is killed before its destructors run.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(1);
            if (first)
                first();
            for (;;)
                ::pause();
        }
        children_.push_back(pid);
        return pid;
    }
    std::vector<pid_t> children_;
    std::vector<Session> sessions_;
};

// Runs `body` for every iteration and reports microseconds per unit of work.
template <typename Body>
void measure(benchmark::State& state, const char* counter, double unitsPerIteration, Body&& body) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    const double elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    state.counters[counter] = elapsed / (static_cast<double>(state.iterations()) * unitsPerIteration);
}

void snapshot(benchmark::State& state) {
    Population::shared();
    const auto table = ProcessTable::snapshot();
    const double processes = table ? static_cast<double>(table->size()) : 1.0;
    state.counters["processes"] = processes;
    measure(state, "us_per_process", processes, [] { benchmark::DoNotOptimize(ProcessTable::snapshot()); });
}
BENCHMARK(snapshot)->Unit(benchmark::kMicrosecond);

// What the census and the state beat read: the rows of the sessions' roots alone.
void rootRows(benchmark::State& state) {
    std::vector<pid_t> roots;
    for (const auto& session : Population::shared().sessionsOnTerminals())
        roots.push_back(session.leader);
    state.counters["sessions"] = static_cast<double>(roots.size());
    measure(state, "us_per_session", static_cast<double>(roots.size()),
            [&] { benchmark::DoNotOptimize(ProcessTable::rowsOf(roots)); });
}
BENCHMARK(rootRows)->Unit(benchmark::kMicrosecond);

// The sweep of every number in use that each session's start reads just before it starts.
void numbersInUse(benchmark::State& state) {
    Population::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProcessTable::numbersInUse());
}
BENCHMARK(numbersInUse)->Unit(benchmark::kMillisecond);

// What every 2 s beat reads for each session.
void beatReads(benchmark::State& state) {
    const auto& terminals = Population::shared().sessionsOnTerminals();
    state.counters["sessions"] = static_cast<double>(terminals.size());
    measure(state, "us_per_session", static_cast<double>(terminals.size()), [&] {
        for (const auto& session : terminals) {
            benchmark::DoNotOptimize(ProcessTable::identity(session.leader));
            benchmark::DoNotOptimize(ProcessTable::session(session.leader));
            const auto group = ProcessTable::foregroundGroup(session.master);
            if (group)
                benchmark::DoNotOptimize(ProcessTable::foregroundProgram(*group));
        }
    });
}
BENCHMARK(beatReads)->Unit(benchmark::kMicrosecond);

// When a shell is in front its name says nothing, so the row name also lists the group's members,
// which on Linux walks the descendants of the session's leader.
void memberScan(benchmark::State& state) {
    const auto& terminals = Population::shared().sessionsOnTerminals();
    measure(state, "us_per_session", static_cast<double>(terminals.size()), [&] {
        for (const auto& session : terminals)
            benchmark::DoNotOptimize(ProcessTable::liveMembers(session.leader));
    });
}
BENCHMARK(memberScan)->Unit(benchmark::kMicrosecond);

} // namespace
