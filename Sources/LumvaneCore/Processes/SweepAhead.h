#pragma once

#include <sys/types.h>

#include <functional>
#include <future>
#include <optional>
#include <set>

namespace lumvane {

// The numbers in use, swept ahead of a start on a thread of its own, so that the start need not
// wait for a read of the whole process table. An earlier sweep is as sound as one just before the
// start: a new process never gets a number still in use as a pid, a process group or a session,
// so the numbers let go of since then can only make the start's number read as not free, never
// the other way. Prepared and taken on the main thread.
class SweepAhead {
public:
    using Sweep = std::optional<std::set<pid_t>>;

    explicit SweepAhead(std::function<Sweep()> sweeping);

    // Begins the sweep for the next start, unless one is under way or waiting already.
    void prepare();
    // The prepared sweep, waited for while it is under way; a fresh one when none was prepared.
    Sweep take();

    // The program's own, over the process table, for the sessions' starts.
    static SweepAhead& forStarts();

private:
    std::function<Sweep()> sweeping_;
    std::future<Sweep> prepared_;
};

} // namespace lumvane
