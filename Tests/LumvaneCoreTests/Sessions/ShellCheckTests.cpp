/*
 * Checks whether a file is refused as a shell, with the reason as text and nullopt when nothing
 * speaks against it. The table tests give ShellCheck::refusal a reader over an in-memory map and a
 * fixed machine, so ELF heads and #! lines are judged alike wherever the tests run. From a #! line
 * the check moves on to the interpreter and judges that file in turn. The last test uses real
 * files and the running machine, while execRefusal words the errors a start can still return.
 */
#include "LumvaneCore/Sessions/ShellCheck.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>

#include <elf.h>

#include <gtest/gtest.h>

#include "Support/TemporaryFolder.h"

using lumvane::ShellCheck;

namespace {

using Kind = ShellCheck::File::Kind;

// The false says that no handler for other formats is present, so foreign programs are refused
// here instead of being left to the start.
constexpr ShellCheck::Machine x86_64{ELFCLASS64, ELFDATA2LSB, EM_X86_64, false};

// The first bytes of an ELF file of that class, byte order, type and machine, as far as a header goes.
std::string elf(unsigned char elfClass, unsigned char byteOrder, std::uint16_t type, std::uint16_t machine) {
    std::string head(64, '\0');
    head.replace(0, SELFMAG, ELFMAG);
    head[EI_CLASS] = static_cast<char>(elfClass);
    head[EI_DATA] = static_cast<char>(byteOrder);
    head[EI_VERSION] = EV_CURRENT;
    const bool big = byteOrder == ELFDATA2MSB;
    // Type sits at offset 16 and machine at 18, two bytes each, in the byte order the file
    // declares. EM_X86_64 is 0x3e: little-endian puts 3e at 18 and 00 at 19, big-endian the
    // reverse.
    for (const auto& [at, value] : {std::pair{16, type}, std::pair{18, machine}}) {
        head[big ? at + 1 : at] = static_cast<char>(value & 0xff);
        head[big ? at : at + 1] = static_cast<char>(value >> 8);
    }
    return head;
}

ShellCheck::File program(std::string head) { return {Kind::executable, 0, std::move(head)}; }

// ET_DYN, because position-independent programs carry that type just as shared libraries do.
const std::string native = elf(ELFCLASS64, ELFDATA2LSB, ET_DYN, EM_X86_64);

// A small file system: the paths a case does not name are missing.
ShellCheck::Reader files(std::map<std::string, ShellCheck::File> table) {
    // try_emplace leaves a /bin/sh that the case supplies itself in place.
    table.try_emplace("/bin/sh", program(native));
    return [table = std::move(table)](const std::string& path) {
        const auto found = table.find(path);
        return found != table.end() ? found->second : ShellCheck::File{Kind::missing, ENOENT, std::nullopt};
    };
}

TEST(ShellCheckTests, EachFileKindIsRefusedInItsOwnWordsOrPassed) {
    struct Case {
        const char* name;
        ShellCheck::File shell;
        std::map<std::string, ShellCheck::File> others;
        // Empty means no reason to refuse was found. The unreadable file and the relative
        // interpreter pass that way, without proof that they would start.
        std::optional<std::string> refusal;
    };
    // The NUL row gives its length, 12, since the string would otherwise end at the NUL. The short
    // head stops at 12 bytes, before the type field at 16. In the "no interpreter" row the path on
    // the second line does not count. /loop names itself, so the walk needs a limit to come to an
    // end.
    const Case cases[] = {
        {"missing", {Kind::missing, ENOENT, std::nullopt}, {}, "No such file or directory"},
        {"behind a file", {Kind::missing, ENOTDIR, std::nullopt}, {}, "Not a directory"},
        {"a folder", {Kind::folder, 0, std::nullopt}, {}, "it is a folder"},
        {"not executable", {Kind::notExecutable, 0, std::nullopt}, {}, "it cannot be executed"},
        {"executable but unreadable", {Kind::executable, 0, std::nullopt}, {}, std::nullopt},
        {"a program of this machine", program(native), {}, std::nullopt},
        {"an executable of this machine", program(elf(ELFCLASS64, ELFDATA2LSB, ET_EXEC, EM_X86_64)), {}, std::nullopt},
        {"a program of another machine", program(elf(ELFCLASS64, ELFDATA2LSB, ET_DYN, EM_AARCH64)), {},
         "not a program this machine can run"},
        {"the other byte order", program(elf(ELFCLASS64, ELFDATA2MSB, ET_DYN, EM_PPC64)), {},
         "not a program this machine can run"},
        {"an object file", program(elf(ELFCLASS64, ELFDATA2LSB, ET_REL, EM_X86_64)), {},
         "not a program this machine can run"},
        {"a 32-bit program, for the compatibility mode", program(elf(ELFCLASS32, ELFDATA2LSB, ET_EXEC, EM_386)), {},
         std::nullopt},
        {"text without a #! line", program("exec /bin/sh \"$@\"\n"), {}, "not a program this machine can run"},
        {"an empty file", program(""), {}, "not a program this machine can run"},
        {"a short ELF head", program(native.substr(0, 12)), {}, "not a program this machine can run"},
        {"a script", program("#!/bin/sh\nexec zsh\n"), {}, std::nullopt},
        {"blanks and an argument", program("#! \t/bin/sh -e\n"), {}, std::nullopt},
        {"a line ended by a NUL", program(std::string("#!/bin/sh\0x\n", 12)), {}, std::nullopt},
        {"a missing interpreter", program("#!/usr/local/bin/zsh -l\n"), {}, "interpreter /usr/local/bin/zsh not found"},
        {"an interpreter behind a file", program("#!/etc/passwd/sh\n"),
         {{"/etc/passwd/sh", {Kind::missing, ENOTDIR, std::nullopt}}}, "interpreter /etc/passwd/sh: Not a directory"},
        {"no interpreter", program("#!  \n/bin/sh\n"), {}, "its #! line names no interpreter"},
        {"a relative interpreter", program("#!bin/zsh\n"), {}, std::nullopt},
        {"an interpreter that is a folder", program("#!/usr\n"), {{"/usr", {Kind::folder, 0, std::nullopt}}},
         "interpreter /usr is a folder"},
        {"an interpreter not executable", program("#!/opt/sh\n"), {{"/opt/sh", {Kind::notExecutable, 0, std::nullopt}}},
         "interpreter /opt/sh cannot be executed"},
        {"an interpreter of another machine", program("#!/opt/sh\n"),
         {{"/opt/sh", program(elf(ELFCLASS64, ELFDATA2LSB, ET_EXEC, EM_RISCV))}},
         "interpreter /opt/sh is not a program this machine can run"},
        {"an interpreter without its own", program("#!/opt/sh\n"), {{"/opt/sh", program("#!\n")}},
         "interpreter /opt/sh names no interpreter"},
        {"the last of a chain missing", program("#!/one\n"),
         {{"/one", program("#!/two\n")}, {"/two", program("#!/three\n")}}, "interpreter /three not found"},
        {"a chain that works", program("#!/one\n"), {{"/one", program("#!/two\n")}, {"/two", program("#!/bin/sh\n")}},
         std::nullopt},
        {"a chain deeper than the walk", program("#!/loop\n"), {{"/loop", program("#!/loop\n")}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto others = c.others;
        // The file under test is read through the same reader as its interpreters, so it has to be
        // in the table too.
        others.emplace("/home/me/shell", c.shell);
        EXPECT_EQ(ShellCheck::refusal("/home/me/shell", files(others), x86_64), c.refusal);
    }
}

// Where a registered handler may run other formats, or our own program could not be read, only
// the start can tell; what the file itself says still counts.
TEST(ShellCheckTests, OnlyTheStartDecidesFormatsAHandlerMayRun) {
    const auto reader = files({{"/arm", program(elf(ELFCLASS64, ELFDATA2LSB, ET_DYN, EM_AARCH64))},
                               {"/text", program("echo\n")},
                               {"/script", program("#!/nowhere/sh\n")}});
    // Both machines end in true, and with it /arm and /text pass, though such files are refused
    // for x86_64 above. /script is still refused because its interpreter is missing, whatever the
    // formats.
    for (const auto& machine : {ShellCheck::Machine{ELFCLASS64, ELFDATA2LSB, EM_X86_64, true}, ShellCheck::Machine{0, 0, 0, true}}) {
        EXPECT_EQ(ShellCheck::refusal("/arm", reader, machine), std::nullopt);
        EXPECT_EQ(ShellCheck::refusal("/text", reader, machine), std::nullopt);
        EXPECT_EQ(ShellCheck::refusal("/script", reader, machine), "interpreter /nowhere/sh not found");
    }
}

TEST(ShellCheckTests, AStartThatFailsAfterTheCheckIsToldInTheSameWords) {
    EXPECT_EQ(ShellCheck::execRefusal(ENOEXEC), "not a program this machine can run");
    // execve also returns ENOENT for a file that exists but whose loader or interpreter does not,
    // hence words that differ from those for a missing file. ETXTBSY gets the system's own text.
    EXPECT_EQ(ShellCheck::execRefusal(ENOENT), "its loader or interpreter is missing");
    EXPECT_EQ(ShellCheck::execRefusal(ETXTBSY), "Text file busy");
}

TEST(ShellCheckTests, ThisSystemsFilesAreReadAsTheKernelWouldRunThem) {
    lumvane::testing::TemporaryFolder folder;
    namespace fs = std::filesystem;
    const auto write = [&](const char* name, const std::string& bytes, fs::perms mode) {
        const auto path = folder.path() / name;
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before its mode changes.
        std::ofstream(path, std::ios::binary) << bytes;
        fs::permissions(path, mode);
        return path.string();
    };
    const auto all = fs::perms::owner_all;
    EXPECT_EQ(ShellCheck::refusal("/bin/sh"), std::nullopt);
    EXPECT_EQ(ShellCheck::refusal(write("script", "#!/bin/sh\n", all)), std::nullopt);
    EXPECT_EQ(ShellCheck::refusal(write("orphan", "#!/nonexistent/zsh\n", all)), "interpreter /nonexistent/zsh not found");
    // The bytes are those of "script"; the missing execute permission alone makes the difference.
    EXPECT_EQ(ShellCheck::refusal(write("plain", "#!/bin/sh\n", fs::perms::owner_read)), "it cannot be executed");
    EXPECT_EQ(ShellCheck::refusal(folder.string()), "it is a folder");
    EXPECT_EQ(ShellCheck::refusal((folder.path() / "none").string()), "No such file or directory");
    // With a handler registered the check leaves plain text to the start, so the refusal can be
    // expected just where there is none.
    if (!ShellCheck::thisMachine().otherFormats) {
        EXPECT_EQ(ShellCheck::refusal(write("text", "echo\n", all)), "not a program this machine can run");
    }
}

} // namespace
