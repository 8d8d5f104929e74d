#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lumvane {

// Why a login shell cannot be started, read from its file before it is: what execve would refuse,
// decided as the kernel decides for a "#!" script and for its own program format. A file whose
// fate only the kernel knows (one it cannot be read, a 32-bit program on a 64-bit machine, a
// format a registered handler may run, interpreters nested deeper than the walk goes) passes, and
// starting it tells.
struct ShellCheck {
    // What the check reads of one file.
    struct File {
        enum class Kind { missing, folder, notExecutable, executable };
        Kind kind = Kind::missing;
        int error = 0;                  // why a missing file could not be found (errno)
        std::optional<std::string> head; // an executable's first bytes, at most headLength; none unreadable
    };
    // The program format this machine runs natively: our own program's ELF class, byte order and
    // machine, and whether a handler may run other formats as well.
    struct Machine {
        unsigned char elfClass = 0;
        unsigned char byteOrder = 0;
        std::uint16_t elfMachine = 0;
        bool otherFormats = false;
    };
    using Reader = std::function<File(const std::string& path)>;

    // As much of a file as the kernel reads to decide how to run it.
    static constexpr std::size_t headLength = 256;
    // How many interpreters, each running the script before it, the check follows.
    static constexpr int interpreterDepth = 4;

    // Why the file at path cannot run, in words for one line; none when it can, or when only
    // starting it can tell.
    static std::optional<std::string> refusal(const std::string& path, const Reader& read, const Machine& machine);
    // The same over this system's files and machine.
    static std::optional<std::string> refusal(const std::string& path);

    // Why a shell that passed the check could not be started after all, from execve's error.
    static std::string execRefusal(int error);

    static File read(const std::string& path);
    // Unknown when our own program cannot be read: then every format counts as one it may run.
    static Machine thisMachine();
};

} // namespace lumvane
