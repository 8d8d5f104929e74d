#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace lumvane {

// One row of the process table. A pid alone may have been reused by the time it is read again, so
// a process is the same process across two reads exactly when its pid and start time agree.
struct ProcessIdentity {
    // The key that names one process across reads of the process table.
    struct Mark {
        pid_t pid = 0;
        std::uint64_t startedAt = 0; // microseconds since 1970
        friend bool operator==(const Mark&, const Mark&) = default;
    };

    pid_t pid = 0;
    pid_t parent = 0;
    std::uint64_t startedAt = 0; // microseconds since 1970
    // The process's own pid when it is known to lead its POSIX session; none when not known or not so.
    std::optional<pid_t> leads;
    bool isDefunct = false; // a zombie
    bool isEnding = false;  // the kernel is tearing the process down

    Mark mark() const { return {pid, startedAt}; }
    bool isSameProcess(const ProcessIdentity& other) const { return mark() == other.mark(); }

    friend bool operator==(const ProcessIdentity&, const ProcessIdentity&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::ProcessIdentity::Mark> {
    std::size_t operator()(const lumvane::ProcessIdentity::Mark& mark) const noexcept;
};

template <>
struct std::hash<lumvane::ProcessIdentity> {
    std::size_t operator()(const lumvane::ProcessIdentity& identity) const noexcept;
};
