/*
 * Checks how a session becomes a process: which shell is started, the one command line it reads,
 * and the environment it gets. Most tests compare these as plain values, built through a helper
 * that fills in a fixed id and account shell. One test really runs the line with /bin/sh against
 * small scripts that report their folder and arguments, so quoting is judged by a shell as well as
 * by expected text. The expected lines share one shape: change to the folder, then exec the
 * program, so the program replaces the shell.
 */
#include "LumvaneCore/Sessions/SessionLaunch.h"

#include <fstream>
#include <iterator>

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Support/TemporaryFolder.h"

using lumvane::SessionKind;
using lumvane::SessionLaunch;
using lumvane::Uuid;
using lumvane::testing::TemporaryFolder;

namespace {

// Written in upper case on purpose of the comparison below: the claude command lines must carry
// the same id in lower case.
const Uuid id = *Uuid::parse("0F8FAD5B-D9CB-469F-A165-70867728950E");

// Builds a launch with the usual values filled in. The account shell passed here matters only when
// the inherited list has no usable SHELL entry, as when a test passes an empty list.
SessionLaunch launch(SessionKind kind, std::string_view folder, std::vector<std::string> inheriting = {"SHELL=/bin/zsh"},
                     bool resuming = false, std::optional<std::string> vorelSession = std::nullopt) {
    return SessionLaunch({kind, id, std::move(vorelSession)}, folder, resuming, inheriting, "/bin/account-shell");
}

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so the file is flushed and closed at the end of that statement. It
// has to be closed before it is run, since Linux refuses to execute a file that is still open for
// writing.
void writeScript(const std::filesystem::path& path, std::string_view body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// Runs /bin/sh -c with the launch's command line and environment, as the login shell would run
// it, and gives the exit status.
int runCommandLine(const SessionLaunch& launch, const std::vector<std::string>& extra) {
    std::vector<std::string> environment = launch.environment;
    environment.insert(environment.end(), extra.begin(), extra.end());
    // The pointers are taken only after the extra entries are in, because growing the vector could
    // move the strings and leave earlier pointers dangling.
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    // Index 3 is the command line, after -l, -i and -c. The strings are local and writable because
    // posix_spawn takes an array of char*, which must end with a null pointer.
    std::string shell = "/bin/sh", option = "-c", line = launch.arguments.at(3);
    char* argv[] = {shell.data(), option.data(), line.data(), nullptr};
    pid_t child = 0;
    // posix_spawn returns an error number instead of setting errno. The -1 given here cannot be
    // mistaken for an exit status, which lies between 0 and 255.
    if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(SessionLaunchTests, StartsEveryKindThroughTheLoginShell) {
    // The line asks codex for its help and passes --no-daemon only if the help mentions it. If the
    // help command fails, the case is skipped; if the text does not match, the case does nothing.
    // Both ways end at the plain exec codex. The assignment and case are sh syntax that fish
    // cannot read, so they sit inside a quoted /bin/sh -c argument.
    const std::string codex = "/bin/sh -c 'h=$(codex --help </dev/null 2>/dev/null) && case $h in *--no-daemon*) "
                              "exec codex --no-daemon;; esac; exec codex'";
    struct Case {
        const char* name;
        SessionLaunch launch;
        // Null stands for the codex line above, which is joined to its cd prefix at the
        // comparison.
        const char* commandLine;
    };
    const Case cases[] = {
        {"terminal", launch(SessionKind::terminal, "/home/ada/app"), "cd -- '/home/ada/app' && exec '/bin/zsh' -l -i"},
        {"terminal under fish", launch(SessionKind::terminal, "/srv/a\\b", {"SHELL=/usr/bin/fish"}),
         "cd -- '/srv/a\\\\b' && exec '/usr/bin/fish' -l -i"},
        {"new claude", launch(SessionKind::claude, "/p"),
         "cd -- '/p' && exec claude --session-id 0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"resumed claude", launch(SessionKind::claude, "/p", {"SHELL=/bin/zsh"}, true),
         "cd -- '/p' && exec claude --resume 0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"codex", launch(SessionKind::codex, "/p"), nullptr},
        {"fx", launch(SessionKind::fx, "/p"), "cd -- '/p' && exec fx"},
        {"resuming fx ignores it", launch(SessionKind::fx, "/p", {"SHELL=/bin/zsh"}, true), "cd -- '/p' && exec fx"},
        {"new vorel", launch(SessionKind::vorel, "/p"), "cd -- '/p' && exec vorel"},
        {"reported vorel", launch(SessionKind::vorel, "/p", {"SHELL=/bin/zsh"}, false, "ab'c"),
         "cd -- '/p' && exec vorel --resume='ab'\\''c'"},
        {"reported vorel under fish", launch(SessionKind::vorel, "/p", {"SHELL=/opt/fish"}, false, "ab'c"),
         "cd -- '/p' && exec vorel --resume='ab\\'c'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The indexing below needs all four arguments, so a wrong count stops here.
        ASSERT_EQ(c.launch.arguments.size(), 4u);
        EXPECT_EQ(c.launch.arguments[0], "-l");
        EXPECT_EQ(c.launch.arguments[1], "-i");
        EXPECT_EQ(c.launch.arguments[2], "-c");
        EXPECT_EQ(c.launch.arguments[3], c.commandLine ? c.commandLine : "cd -- '/p' && exec " + codex);
    }
}

TEST(SessionLaunchTests, QuotesForTheShellThatReadsTheLine) {
    struct Case { const char* text; const char* shell; const char* quoted; };
    // In sh quoting a single quote closes the word, adds an escaped quote and reopens it: O'Hare
    // becomes 'O'\''Hare', and a backslash stays as it is. In fish quoting both characters take a
    // backslash inside the quotes, so a\'b becomes 'a\\\'b'. The choice rests on the last path
    // component: "/usr/bin/fish/" counts as fish, while "fishy" and a zsh below a folder named
    // fish do not.
    const Case cases[] = {
        {"O'Hare", "/bin/zsh", "'O'\\''Hare'"},
        {"O'Hare", "/usr/local/bin/fish", "'O\\'Hare'"},
        {"a\\b", "/bin/bash", "'a\\b'"},
        {"a\\b", "fish", "'a\\\\b'"},
        {"a\\'b", "/usr/bin/fish/", "'a\\\\\\'b'"},
        {"O'Hare", "/usr/bin/fishy", "'O'\\''Hare'"},
        {"O'Hare", "/opt/fish/bin/zsh", "'O'\\''Hare'"},
        {"", "/bin/sh", "''"},
        {"$(rm -rf ~) `x` \"y\" ;|&", "/bin/sh", "'$(rm -rf ~) `x` \"y\" ;|&'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " for " + c.shell);
        EXPECT_EQ(SessionLaunch::quoted(c.text, c.shell), c.quoted);
    }
}

TEST(SessionLaunchTests, LoginShellComesFromSHELLThenTheAccountThenBinSh) {
    struct Case { std::vector<std::string> inheriting; std::optional<std::string> account; const char* shell; };
    // The first SHELL entry wins over a later one. An empty value, a bare "SHELL" without an
    // equals sign and the longer name SHELLX do not count, so the account shell is next. An empty
    // account shell is treated like none and leaves /bin/sh.
    const Case cases[] = {
        {{"SHELL=/bin/bash"}, "/bin/dash", "/bin/bash"},
        {{"SHELL=/bin/bash", "SHELL=/bin/other"}, "/bin/dash", "/bin/bash"},
        {{}, "/bin/dash", "/bin/dash"},
        {{"SHELL="}, "/bin/dash", "/bin/dash"},
        {{"SHELL"}, "/bin/dash", "/bin/dash"},
        {{"SHELLX=/bin/zsh"}, std::nullopt, "/bin/sh"},
        {{"SHELL="}, "", "/bin/sh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shell);
        // Built without the helper, since the account shell has to vary too.
        const SessionLaunch launch({SessionKind::terminal, id, std::nullopt}, "/p", false, c.inheriting, c.account);
        EXPECT_EQ(launch.executable, c.shell);
        EXPECT_EQ(launch.arguments[3], std::string("cd -- '/p' && exec '") + c.shell + "' -l -i");
    }
}

TEST(SessionLaunchTests, ShellsOfAnotherCommandLanguageHaveTheLineReadByBinSh) {
    // PowerShell reads '' inside single quotes as a quote and a backslash as a plain character, so
    // in its hands this folder would end the quoted word and run the rest as commands.
    const std::string folder = "/p/x'; touch pwned; '";
    // Each of the two quotes in the folder turns into '\'' and the outer pair is added around the
    // whole, which is why the text ends in three quotes after the backslash.
    const std::string quotedFolder = "'/p/x'\\''; touch pwned; '\\'''";
    struct Case { const char* shell; const char* executable; };
    // The executable is what reads the line, and it is the user's shell only if its last path
    // component is a known name. A versioned name such as zsh-5.9 is not, so /bin/sh reads the
    // line instead.
    const Case cases[] = {
        {"/usr/bin/pwsh", "/bin/sh"},  {"/usr/bin/nu", "/bin/sh"},          {"/bin/tcsh", "/bin/sh"},
        {"/usr/bin/xonsh", "/bin/sh"}, {"/usr/bin/zsh-5.9", "/bin/sh"},     {"/usr/bin/zsh", "/usr/bin/zsh"},
        {"/bin/bash", "/bin/bash"},    {"/usr/bin/mksh", "/usr/bin/mksh"}, {"/bin/sh/", "/bin/sh/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shell);
        const auto terminal = launch(SessionKind::terminal, folder, {std::string("SHELL=") + c.shell});
        EXPECT_EQ(terminal.executable, c.executable);
        // The line still ends by starting the user's own shell, even where /bin/sh reads it. Only
        // the reader changes, so a terminal under pwsh still becomes pwsh.
        EXPECT_EQ(terminal.arguments[3], "cd -- " + quotedFolder + " && exec '" + c.shell + "' -l -i");
        const auto vorel = launch(SessionKind::vorel, folder, {std::string("SHELL=") + c.shell}, false, "a'b");
        EXPECT_EQ(vorel.executable, c.executable);
        EXPECT_EQ(vorel.arguments[3], "cd -- " + quotedFolder + " && exec vorel --resume='a'\\''b'");
    }
    // fish is not replaced by /bin/sh; it reads the line itself and therefore gets its own
    // quoting.
    const auto fish = launch(SessionKind::terminal, "/p/O'Hare", {"SHELL=/usr/bin/fish"});
    EXPECT_EQ(fish.executable, "/usr/bin/fish");
    EXPECT_EQ(fish.arguments[3], "cd -- '/p/O\\'Hare' && exec '/usr/bin/fish' -l -i");
}

TEST(SessionLaunchTests, AccountShellIsThePasswordDatabaseEntry) {
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    // Copied at once, because getpwuid returns static storage that the next lookup may overwrite.
    // An account without a shell is expected to give no value instead of an empty string.
    const std::string expected = entry->pw_shell != nullptr ? entry->pw_shell : "";
    EXPECT_EQ(SessionLaunch::accountShell(), expected.empty() ? std::nullopt : std::optional(expected));
}

TEST(SessionLaunchTests, EnvironmentOfEveryKind) {
    // Both TERM entries, COLORTERM, the TERM_PROGRAM pair, LUMVANE_WAITING and LUMVANE_TURN must
    // be gone from the result. LUMVANE_TURNS stays, which shows that whole names are matched and
    // not prefixes.
    const std::vector<std::string> inheriting = {
        "HOME=/home/ada", "TERM=dumb", "TERM_PROGRAM=Apple_Terminal", "TERM_PROGRAM_VERSION=447", "LUMVANE_WAITING=1",
        "PATH=/usr/bin:/bin", "LUMVANE_TURN=x", "COLORTERM=256", "TERM=vt100", "LANG=C.UTF-8", "LUMVANE_TURNS=kept",
        "SHELL=/bin/bash"};
    const std::vector<std::string> common = {"HOME=/home/ada", "PATH=/usr/bin:/bin", "LANG=C.UTF-8",
                                             "LUMVANE_TURNS=kept", "SHELL=/bin/bash", "TERM=xterm-256color"};
    for (const auto kind : lumvane::allSessionKinds) {
        SCOPED_TRACE(std::string(rawValue(kind)));
        // Order is part of the comparison: the kept entries in their inherited order, then TERM,
        // then TERM_PROGRAM for claude alone, then COLORTERM.
        auto expected = common;
        if (kind == SessionKind::claude)
            expected.push_back("TERM_PROGRAM=ghostty");
        expected.push_back("COLORTERM=truecolor");
        EXPECT_EQ(launch(kind, "/p", inheriting).environment, expected);
    }
    // With nothing inherited only the two terminal entries exist; the fallback shell is not
    // written back as SHELL.
    EXPECT_EQ(launch(SessionKind::terminal, "/p", {}).environment,
              (std::vector<std::string>{"TERM=xterm-256color", "COLORTERM=truecolor"}));
}

TEST(SessionLaunchTests, TheShellRunsTheLineInTheFolderWhateverItsName) {
    TemporaryFolder folder;
    const auto bin = folder.path() / "bin";
    std::filesystem::create_directories(bin);
    const auto out = folder.path() / "out";
    // Stand-ins for the agents and the login shell: they write where they run and what they got.
    const std::string report = "pwd -P > \"$OUT\"; for a in \"$0\" \"$@\"; do printf '[%s]' \"$a\" >> \"$OUT\"; done\n";
    writeScript(bin / "claude", report);
    writeScript(bin / "vorel", report);
    // The shell's path holds a space and both kinds of quote, to test the quoting of the exec word
    // too. The file is named sh so that its last component is a known shell.
    const auto shellFolder = folder.path() / "it's a \"shell\"";
    std::filesystem::create_directories(shellFolder);
    writeScript(shellFolder / "sh", report);
    const std::vector<std::string> extra = {"PATH=" + bin.string() + ":/usr/bin:/bin", "OUT=" + out.string()};

    // Each name is used both as a folder and inside a vorel id. "-dash" gives --resume=-dash-id,
    // where the equals sign keeps the id from being read as an option of its own.
    for (const auto* name : {"plain", "with space", "O'Hare", "quote \" and \\ back", "Ünïcødé 日本 🚀",
                             "$(touch pwned) `touch pwned` ; touch pwned", "-dash", "new\nline", "trailing '"}) {
        SCOPED_TRACE(name);
        const auto start = folder.path() / name;
        std::filesystem::create_directories(start);
        // pwd -P prints the path with symbolic links resolved, so the expected folder must be
        // resolved as well.
        const auto real = std::filesystem::canonical(start).string();

        ASSERT_EQ(runCommandLine(launch(SessionKind::claude, start.string(), {}), extra), 0);
        EXPECT_EQ(contents(out), real + "\n[" + (bin / "claude").string() +
                                     "][--session-id][0f8fad5b-d9cb-469f-a165-70867728950e]");

        ASSERT_EQ(runCommandLine(launch(SessionKind::vorel, start.string(), {}, false, std::string(name) + "-id"), extra), 0);
        EXPECT_EQ(contents(out), real + "\n[" + (bin / "vorel").string() + "][--resume=" + name + "-id]");

        const auto shell = (shellFolder / "sh").string();
        ASSERT_EQ(runCommandLine(launch(SessionKind::terminal, start.string(), {"SHELL=" + shell}), extra), 0);
        EXPECT_EQ(contents(out), real + "\n[" + shell + "][-l][-i]");
    }
    // A command substitution in a folder name that was not kept quoted would run before the cd, in
    // the directory the tests were started from, so that place is checked as well.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));
}

TEST(SessionLaunchTests, LaunchOfASessionRecord) {
    const lumvane::Session vorel(id, SessionKind::vorel, "/home/ada/app", std::nullopt, false, "v-1");
    const std::vector<std::string> inheriting = {"SHELL=/bin/bash", "TERM=dumb"};
    // Without a given folder the record's own directory is used, and the reported vorel id is
    // taken from the record. Comparing whole launches also covers the shell and environment.
    EXPECT_EQ(SessionLaunch(vorel, std::nullopt, false, inheriting, std::nullopt),
              SessionLaunch({SessionKind::vorel, id, "v-1"}, "/home/ada/app", false, inheriting, std::nullopt));
    // A given folder replaces the record's directory but leaves the rest of the line alone.
    EXPECT_EQ(SessionLaunch(vorel, "/elsewhere", false, inheriting, std::nullopt).arguments[3],
              "cd -- '/elsewhere' && exec vorel --resume='v-1'");
}
