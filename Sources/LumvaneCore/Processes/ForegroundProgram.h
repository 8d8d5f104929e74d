#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumvane {

// The program in front of a pseudo-terminal, and the name its sidebar row shows for it.
struct ForegroundProgram {
    pid_t pid = 0;
    std::uint64_t startedAt = 0; // microseconds since 1970, as ProcessIdentity::startedAt
    std::string name;            // the kernel's name of the process, cleaned; never empty

    using Arguments = std::optional<std::vector<std::string>>;
    // The live members of the foreground group; none when the table cannot be read.
    using Members = std::function<std::optional<std::vector<ForegroundProgram>>()>;
    // A process's argument vector; none when unreadable.
    using ArgumentReading = std::function<Arguments(pid_t)>;

    // The name shown: this program's own name from its arguments, or, when that is only a shell or
    // a bare interpreter, the first other member of the group (oldest first) that runs a known
    // program. `members` is called at most once, and only then.
    std::string rowName(const Members& members, const ArgumentReading& arguments) const;
    // The name from this program's own argument vector.
    std::string rowName(const Arguments& arguments) const;

    // The text's words, split at white space, separators, controls and format characters.
    static std::vector<std::string> words(std::string_view text);
    // Oldest first: the earlier start, ties broken by the lower pid.
    static bool olderFirst(const ForegroundProgram& a, const ForegroundProgram& b);
    // The last "/"-separated component; none when there is none.
    static std::optional<std::string> fileName(std::string_view path);

    friend bool operator==(const ForegroundProgram&, const ForegroundProgram&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::ForegroundProgram> {
    std::size_t operator()(const lumvane::ForegroundProgram& program) const noexcept;
};
