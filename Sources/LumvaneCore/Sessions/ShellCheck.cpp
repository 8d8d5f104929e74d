#include "LumvaneCore/Sessions/ShellCheck.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumvane {

namespace {

// What keeps a file from running, when its file tells.
struct Fault {
    enum class Kind { missing, folder, notExecutable, format, noInterpreter };
    Kind kind;
    int error = 0;
};

// An ELF header is decided on as far as its machine field.
constexpr std::size_t elfHeadLength = 20;

std::uint16_t halfWord(std::string_view head, std::size_t at, unsigned char byteOrder) {
    const auto low = static_cast<unsigned char>(head[byteOrder == ELFDATA2MSB ? at + 1 : at]);
    const auto high = static_cast<unsigned char>(head[byteOrder == ELFDATA2MSB ? at : at + 1]);
    return static_cast<std::uint16_t>(low | high << 8);
}

bool isElf(std::string_view head) {
    return head.size() >= elfHeadLength && head.substr(0, SELFMAG) == std::string_view(ELFMAG, SELFMAG);
}

// Whether the kernel's own loader refuses the program at once. A 32-bit program on a 64-bit
// machine may run in the kernel's compatibility mode, and a handler may run any other.
bool elfRefused(std::string_view head, const ShellCheck::Machine& machine) {
    const auto elfClass = static_cast<unsigned char>(head[EI_CLASS]);
    const auto byteOrder = static_cast<unsigned char>(head[EI_DATA]);
    const auto type = halfWord(head, 16, byteOrder);
    if (type != ET_EXEC && type != ET_DYN)
        return true;
    if (elfClass == machine.elfClass && byteOrder == machine.byteOrder &&
        halfWord(head, 18, byteOrder) == machine.elfMachine)
        return false;
    if (machine.otherFormats || elfClass != machine.elfClass)
        return false;
    return true;
}

// The interpreter a "#!" line names, read as the kernel reads it: the first word after the
// marker on the first line within the head.
std::string interpreterOf(std::string_view head) {
    auto line = head.substr(2);
    line = line.substr(0, line.find_first_of(std::string_view("\n\0", 2)));
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    line.remove_prefix(start);
    return std::string(line.substr(0, line.find_first_of(" \t")));
}

std::optional<std::pair<std::string, Fault>> faultOf(const std::string& path, const ShellCheck::Reader& read,
                                                     const ShellCheck::Machine& machine, int depth);

// A script's fault is its interpreter's, and the interpreter is named. A relative interpreter is
// found from the folder of whoever starts the script, which only the start knows.
std::optional<std::pair<std::string, Fault>> scriptFault(std::string_view head, const ShellCheck::Reader& read,
                                                         const ShellCheck::Machine& machine, int depth) {
    const auto interpreter = interpreterOf(head);
    if (interpreter.empty())
        return std::pair{std::string(), Fault{Fault::Kind::noInterpreter}};
    if (!interpreter.starts_with('/') || depth == ShellCheck::interpreterDepth)
        return std::nullopt;
    auto fault = faultOf(interpreter, read, machine, depth + 1);
    if (fault && fault->first.empty())
        fault->first = interpreter;
    return fault;
}

// The fault of the file at path, with the interpreter at fault when it is not the file itself.
std::optional<std::pair<std::string, Fault>> faultOf(const std::string& path, const ShellCheck::Reader& read,
                                                     const ShellCheck::Machine& machine, int depth) {
    using Kind = ShellCheck::File::Kind;
    const auto file = read(path);
    switch (file.kind) {
    case Kind::missing:
        return std::pair{std::string(), Fault{Fault::Kind::missing, file.error}};
    case Kind::folder:
        return std::pair{std::string(), Fault{Fault::Kind::folder}};
    case Kind::notExecutable:
        return std::pair{std::string(), Fault{Fault::Kind::notExecutable}};
    case Kind::executable:
        break;
    }
    if (!file.head)
        return std::nullopt;
    const std::string_view head = *file.head;
    if (head.starts_with("#!"))
        return scriptFault(head, read, machine, depth);
    const bool refused = isElf(head) ? elfRefused(head, machine) : !machine.otherFormats;
    if (!refused)
        return std::nullopt;
    return std::pair{std::string(), Fault{Fault::Kind::format}};
}

std::string wordsOf(const Fault& fault) {
    switch (fault.kind) {
    case Fault::Kind::missing:
        return std::strerror(fault.error);
    case Fault::Kind::folder:
        return "it is a folder";
    case Fault::Kind::notExecutable:
        return "it cannot be executed";
    case Fault::Kind::format:
        return "not a program this machine can run";
    case Fault::Kind::noInterpreter:
        return "its #! line names no interpreter";
    }
    return {};
}

std::string interpreterWords(const std::string& interpreter, const Fault& fault) {
    const std::string named = "interpreter " + interpreter;
    switch (fault.kind) {
    case Fault::Kind::missing:
        return fault.error == ENOENT ? named + " not found" : named + ": " + std::strerror(fault.error);
    case Fault::Kind::folder:
        return named + " is a folder";
    case Fault::Kind::notExecutable:
        return named + " cannot be executed";
    case Fault::Kind::format:
        return named + " is not a program this machine can run";
    case Fault::Kind::noInterpreter:
        return named + " names no interpreter";
    }
    return {};
}

std::optional<std::string> headOf(const std::string& path, std::size_t length) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    std::string head(length, '\0');
    std::size_t filled = 0;
    while (filled < length) {
        const ssize_t got = ::read(descriptor, head.data() + filled, length - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    head.resize(filled);
    return head;
}

// A handler of binfmt_misc registered and the facility on: it may run files of any format.
bool otherFormatsRegistered() {
    const auto status = headOf("/proc/sys/fs/binfmt_misc/status", 16);
    if (!status || !status->starts_with("enabled"))
        return false;
    DIR* folder = ::opendir("/proc/sys/fs/binfmt_misc");
    if (folder == nullptr)
        return false;
    bool registered = false;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && name != "status" && name != "register")
            registered = true;
    }
    ::closedir(folder);
    return registered;
}

} // namespace

std::optional<std::string> ShellCheck::refusal(const std::string& path, const Reader& read, const Machine& machine) {
    const auto fault = faultOf(path, read, machine, 0);
    if (!fault)
        return std::nullopt;
    return fault->first.empty() ? wordsOf(fault->second) : interpreterWords(fault->first, fault->second);
}

std::optional<std::string> ShellCheck::refusal(const std::string& path) { return refusal(path, read, thisMachine()); }

std::string ShellCheck::execRefusal(int error) {
    // The file was there when it was checked: what is missing now is what it asks for.
    if (error == ENOENT)
        return "its loader or interpreter is missing";
    if (error == ENOEXEC)
        return wordsOf({Fault::Kind::format, 0});
    return std::strerror(error);
}

ShellCheck::File ShellCheck::read(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {File::Kind::missing, errno, std::nullopt};
    if (S_ISDIR(status.st_mode))
        return {File::Kind::folder, 0, std::nullopt};
    if (!S_ISREG(status.st_mode) || ::access(path.c_str(), X_OK) != 0)
        return {File::Kind::notExecutable, 0, std::nullopt};
    return {File::Kind::executable, 0, headOf(path, headLength)};
}

ShellCheck::Machine ShellCheck::thisMachine() {
    const auto own = headOf("/proc/self/exe", elfHeadLength);
    if (!own || !isElf(*own))
        return {0, 0, 0, true};
    const auto byteOrder = static_cast<unsigned char>((*own)[EI_DATA]);
    return {static_cast<unsigned char>((*own)[EI_CLASS]), byteOrder, halfWord(*own, 18, byteOrder),
            otherFormatsRegistered()};
}

} // namespace lumvane
