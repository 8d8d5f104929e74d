// Terminal sessions against real shells and stand-in agents on real pseudo-terminals, in a real
// window, with a temporary home.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <elf.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtkmm/init.h>
#include <gtkmm/window.h>

#include "Lumvane/Model/TerminalSession.h"
#include "LumvaneCore/ProgramOutput/TerminalLink.h"
#include "LumvaneCore/Sessions/ShellCheck.h"
#include "Support/FileContents.h"
#include "Support/GtkLoop.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
namespace fs = std::filesystem;

// Creates missing parent folders and replaces earlier content. The mode is set after writing, so
// the umask has no say in it; by default the file is readable and writable by its owner and not
// executable.
void writeFile(const fs::path& path, const std::string& text, fs::perms mode = fs::perms::owner_read | fs::perms::owner_write) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, mode);
}

constexpr auto executable = fs::perms::owner_all;

// Each agent reports where it stands, how it was called and what it inherited, then runs the
// test's script for it when there is one, else waits.
constexpr const char* standIn = R"sh(#!/bin/sh
[ "$1" = --help ] && exit 0
name=$(basename "$0")
{ echo "folder=$(pwd)"; echo "args=$*"; echo "program=$TERM_PROGRAM"; echo "waiting=${LUMVANE_WAITING-unset}"; echo "term=$TERM"; } > "$HOME/$name.report"
[ -f "$HOME/$name.script" ] && exec /bin/sh "$HOME/$name.script"
exec sleep 30
)sh";

// A login shell that notes, in the file at notes, the folder the engine started it in; the shell
// it execs for a plain terminal notes nothing.
std::string loggingShell(const fs::path& notes) {
    // NOTED is exported, so when this script is started again from within itself it skips the note
    // and the first folder stays on record. The path stands in single quotes and so must not
    // contain one.
    return "#!/bin/sh\n[ -n \"$NOTED\" ] || pwd > '" + notes.string() + "'\nexport NOTED=1\nexec /bin/sh \"$@\"\n";
}

// A program's bytes with its ELF machine changed to another machine's of the same class.
std::string otherMachines(std::string program) {
    // The machine is the 16-bit field at offset 18 of an ELF header, read here low byte first. The
    // casts to unsigned char keep a byte above 127 from being sign-extended into the high half.
    const auto machine = static_cast<std::uint16_t>(static_cast<unsigned char>(program[18]) |
                                                    static_cast<unsigned char>(program[19]) << 8);
    // On x86-64 the field reads 62, so 22 (EM_S390) is written back as the bytes 16 00 in hex; a
    // program that is already EM_S390 gets EM_X86_64 instead.
    const std::uint16_t other = machine == EM_S390 ? EM_X86_64 : EM_S390;
    program[18] = static_cast<char>(other & 0xff);
    program[19] = static_cast<char>(other >> 8);
    return program;
}

// A dynamically linked program's bytes with the name of its loader changed to one that is missing.
std::string withoutLoader(std::string program) {
    // Turns a path such as /lib64/ld-linux-x86-64.so.2 into /lib64/no-linux-x86-64.so.2. Both
    // strings have four characters, so the file keeps its length and the offsets in its headers
    // still hold. If no loader is found the test is marked failed and the bytes come back
    // unchanged.
    const auto loader = program.find("/ld-");
    EXPECT_NE(loader, std::string::npos) << "the program names no loader";
    if (loader != std::string::npos)
        program.replace(loader, 4, "/no-");
    return program;
}

// Every descriptor the process may still open is taken while it lives, so nothing new opens.
class DescriptorsTaken {
public:
    // Lowers the soft limit to just above the highest descriptor in use, then fills the gaps below
    // it with copies of one descriptor. Lowering the limit first keeps the number of copies small.
    DescriptorsTaken() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        int highest = 0;
        // The iterator's own descriptor is in the listing too; it is closed after the loop, and
        // the number it frees is filled below like the other gaps.
        for (const auto& entry : fs::directory_iterator("/proc/self/fd"))
            highest = std::max(highest, std::stoi(entry.path().filename().string()));
        const int source = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        taken_.push_back(source);
        rlimit low = saved_;
        // The limit is one past the highest usable number: with highest at 9 and source at 5 it
        // becomes 10, which leaves 0 to 9. The hard limit is untouched, so the destructor can
        // raise the soft one again.
        low.rlim_cur = static_cast<rlim_t>(std::max(highest, source) + 1);
        ::setrlimit(RLIMIT_NOFILE, &low);
        // Each copy takes the lowest free number, and the call fails once none is left under the
        // limit, which ends the loop.
        for (int copy; (copy = ::fcntl(source, F_DUPFD_CLOEXEC, 0)) >= 0;)
            taken_.push_back(copy);
    }
    // Gives back the copies and their source, then the old limit, so opening works again as soon
    // as the object's scope ends.
    ~DescriptorsTaken() {
        for (const int descriptor : taken_)
            ::close(descriptor);
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }
    // A copy would close the same descriptors a second time, by then perhaps in use by something
    // else.
    DescriptorsTaken(const DescriptorsTaken&) = delete;
    DescriptorsTaken& operator=(const DescriptorsTaken&) = delete;

private:
    rlimit saved_{};
    std::vector<int> taken_;
};

// Gives each test its own home, project folder, agents and login shell, and holds one window with
// one session at a time. A test makes a session, starts it with environment(), and learns what ran
// through the files the scripts leave behind, which report() and startFolder() read and remove.
class TerminalSessionWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtk(); }

    void SetUp() override {
        if (const char* home = std::getenv("HOME"))
            savedHome_ = home;
        fs::create_directories(home());
        fs::create_directories(project());
        // The process's own HOME has to change as well as the one passed to a session, because an
        // empty inherited HOME falls back to it.
        setenv("HOME", home().c_str(), 1);
        // The same script serves for each agent; it takes the name for its report and script files
        // from the name it was called by.
        for (const char* agent : {"claude", "codex", "fx", "vorel"})
            writeFile(folder_.path() / "bin" / agent, standIn, executable);
        writeFile(shell(), loggingShell(folder_.path() / "shell.started"), executable);
        // The login shell's system profile sets PATH anew; the user's own profile comes after it.
        writeFile(home() / ".profile", "PATH=" + (folder_.path() / "bin").string() + ":$PATH\n");
        window_ = std::make_unique<Gtk::Window>();
        window_->set_default_size(640, 400);
        // make() waits for the terminal to be mapped, which needs a window that is already
        // showing.
        window_->present();
    }

    void TearDown() override {
        // The program is ended first, then its terminal leaves the window, and after that the
        // session and the window are destroyed.
        if (session_)
            static_cast<void>(session_->end(Diagnostics::Ending::closed));
        window_->unset_child();
        session_.reset();
        window_->destroy();
        window_.reset();
        if (savedHome_)
            setenv("HOME", savedHome_->c_str(), 1);
    }

    fs::path home() const { return folder_.path() / "home"; }
    fs::path project() const { return folder_.path() / "project"; }
    // The file name matters: bash belongs to the shells the engine starts itself, so the script is
    // run directly and notes the folder it was given.
    fs::path shell() const { return folder_.path() / "shells" / "bash"; }

    // Without a home value the temporary home is used; an empty string is a different case and is
    // passed on as an empty HOME. LUMVANE_WAITING is put in so that a test can see it taken out
    // again.
    std::vector<std::string> environment(std::optional<std::string> homeValue = std::nullopt,
                                         std::optional<fs::path> loginShell = std::nullopt) const {
        return {"HOME=" + homeValue.value_or(home().string()),
                "PATH=" + (folder_.path() / "bin").string() + ":/usr/bin:/bin",
                "SHELL=" + loginShell.value_or(shell()).string(), "LANG=C.UTF-8", "LUMVANE_WAITING=1"};
    }

    // Ends and replaces the session before it, so a reference from an earlier call must not be
    // used after the next one. The new session is not started; that is left to the test.
    TerminalSession& make(Session value, bool restored = false) {
        if (session_)
            static_cast<void>(session_->end(Diagnostics::Ending::closed));
        window_->unset_child();
        session_ = std::make_unique<TerminalSession>(std::move(value), restored,
                                                     [this](const Diagnostics::Event& event) { events_.push_back(event); });
        window_->set_child(*session_->terminal());
        // Waits until the terminal is on screen and has a width, so that a program started next
        // finds a terminal with a real size.
        EXPECT_TRUE(spinUntil([&] { return session_->terminal()->get_mapped() && session_->terminal()->get_width() > 0; }));
        return *session_;
    }

    TerminalSession& make(SessionKind kind) { return make(Session(Uuid::random(), kind, project().string())); }

    // The stand-in's report as name to value.
    std::map<std::string, std::string> report(const std::string& agent) {
        // The file exists as soon as the script opens it, so its presence proves little; the term
        // line is written last, and with its newline there the report is complete.
        const auto path = home() / (agent + ".report");
        EXPECT_TRUE(spinUntil([&] { return contents(path).ends_with("\n") && contents(path).find("term=") != std::string::npos; }))
            << agent << " did not report; the screen: " << session_->terminal()->screenText();
        std::map<std::string, std::string> values;
        std::istringstream lines(contents(path));
        // Splits at the first equals sign, so a value may contain further ones.
        for (std::string line; std::getline(lines, line);)
            values[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        // Without this a second report from the same agent could be answered from the old file.
        fs::remove(path);
        return values;
    }

    // Waits for the shell's note, takes off the newline that pwd adds, and removes the file so
    // that the next start is read afresh.
    std::string startFolder() {
        const auto path = folder_.path() / "shell.started";
        EXPECT_TRUE(spinUntil([&] { return contents(path).ends_with("\n"); }));
        auto folder = contents(path);
        fs::remove(path);
        return folder.substr(0, folder.size() - 1);
    }

    bool ended() const { return !session_->terminal()->isRunning(); }

    lumvane::testing::TemporaryFolder folder_;
    std::optional<std::string> savedHome_;
    // Gathers the events of each session the test makes; a test that counts them for a later
    // session clears the list first.
    std::vector<Diagnostics::Event> events_;
    std::unique_ptr<Gtk::Window> window_;
    std::unique_ptr<TerminalSession> session_;
};

TEST_F(TerminalSessionWindowTests, EveryKindRunsItsProgramInTheSessionsFolder) {
    // The last field is the TERM_PROGRAM the agent should see, where an empty string means that it
    // was given none.
    struct Case {
        SessionKind kind;
        std::string agent;
        std::string program;
    };
    const Case cases[] = {{SessionKind::claude, "claude", "ghostty"}, {SessionKind::codex, "codex", ""},
                          {SessionKind::fx, "fx", ""}, {SessionKind::vorel, "vorel", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.agent);
        auto& session = make(c.kind);
        // No folder is given, so the session's own folder decides where the program runs.
        session.start(std::nullopt, environment());
        const auto reported = report(c.agent);
        EXPECT_EQ(reported.at("folder"), project().string());
        // A new Claude session is told its id on the command line so that its transcript can be
        // found later; the other kinds get no arguments.
        EXPECT_EQ(reported.at("args"), c.kind == SessionKind::claude ? "--session-id " + session.session.id.shownText() : "");
        EXPECT_EQ(reported.at("program"), c.program);
        EXPECT_EQ(reported.at("term"), "xterm-256color");
        EXPECT_EQ(reported.at("waiting"), "unset"); // the old hooks' variables never reach a program
        // Only a plain terminal is started in its folder by the engine; the others change into it.
        EXPECT_NE(startFolder(), project().string());
    }
    make(SessionKind::terminal).start(std::nullopt, environment());
    EXPECT_EQ(startFolder(), project().string());
}

// A remembered shell folder counts only inside home, and an empty inherited HOME means the
// process's own.
TEST_F(TerminalSessionWindowTests, APlainTerminalReturnsToItsShellFolderInsideHome) {
    const auto inner = home() / "inner";
    fs::create_directories(inner);
    // An empty HOME falls back to the process's, which contains inner, so inner is used. With a
    // HOME of elsewhere the same folder lies outside it, and the shell starts in the project.
    for (const auto& [inherited, expected] : {std::pair{std::string(""), inner}, std::pair{folder_.string() + "/elsewhere", project()},
                                              std::pair{home().string(), inner}}) {
        SCOPED_TRACE("HOME=" + inherited);
        // The last argument is the remembered shell folder, a different one from the project, so
        // the result shows which of the two was taken.
        make(Session(Uuid::random(), SessionKind::terminal, project().string(), std::nullopt, false, std::nullopt,
                     std::nullopt, inner.string()))
            .start(std::nullopt, environment(inherited));
        EXPECT_EQ(startFolder(), expected.string());
    }
    // A given folder wins.
    make(SessionKind::terminal).start(inner.string(), environment());
    EXPECT_EQ(startFolder(), inner.string());
}

// A start that would leave the pane empty (a folder that cannot be entered, a SHELL that cannot
// run) runs a usable shell instead, and one line says what was wrong.
TEST_F(TerminalSessionWindowTests, ABrokenStartRunsAUsableShellAndSaysWhy) {
    // Neither this folder nor the next is ever created, so entering them has to fail.
    const auto missing = folder_.path() / "missing";
    const auto removed = home() / "removed";
    const auto notExecutable = folder_.path() / "shells" / "plain";
    // The default mode has no execute bit, which is the fault this file stands for.
    writeFile(notExecutable, "#!/bin/sh\n");
    // A shell of the POSIX family is started by the engine itself; any other by /bin/sh.
    const auto orphan = folder_.path() / "shells" / "zsh";
    const auto otherOrphan = folder_.path() / "shells" / "myshell";
    const auto wrapper = folder_.path() / "shells" / "ksh";
    for (const auto& script : {orphan, otherOrphan, folder_.path() / "shells" / "inner"})
        writeFile(script, "#!/nonexistent/zsh -l\n", executable);
    // The wrapper's interpreter exists but is itself a script whose interpreter does not, so the
    // check has to follow the chain: the message names /nonexistent/zsh, not inner.
    writeFile(wrapper, "#!" + (folder_.path() / "shells" / "inner").string() + "\n", executable);
    const auto foreign = folder_.path() / "shells" / "dash";
    writeFile(foreign, otherMachines(contents("/bin/sh")), executable);
    const auto text = folder_.path() / "shells" / "mksh";
    // Executable text with no #! line is refused by the kernel when it is executed, though a shell
    // would read it as a script.
    writeFile(text, "exec /bin/sh \"$@\"\n", executable);
    const auto loaderless = folder_.path() / "shells" / "yash";
    // The file is there and has its execute bit, yet executing it fails because the loader it
    // names is missing.
    writeFile(loaderless, withoutLoader(contents("/bin/true")), executable);
    const std::string cannotRun = "not a program this machine can run";
    struct Case {
        std::string name;
        std::string folder;
        std::optional<std::string> homeValue;
        std::optional<fs::path> loginShell;
        std::string line;
        std::optional<std::string> startsIn; // where the test's own shell notes it started
    };
    // With both the folder and HOME missing the shell falls back to /; with just the folder
    // missing it falls back to HOME. The shell lines stop after the semicolon, so what follows on
    // the screen is left unchecked.
    const Case cases[] = {
        {"missing home", missing.string(), missing.string(), std::nullopt,
         "Lumvane could not enter " + missing.string() + "; the shell starts in /.", "/"},
        {"removed folder", removed.string(), std::nullopt, std::nullopt,
         "Lumvane could not enter " + removed.string() + "; the shell starts in " + home().string() + ".", home().string()},
        {"missing shell", project().string(), std::nullopt, missing / "bash",
         "Lumvane could not run the shell " + (missing / "bash").string() + " (No such file or directory); ", std::nullopt},
        {"shell is a folder", project().string(), std::nullopt, project(),
         "Lumvane could not run the shell " + project().string() + " (it is a folder); ", std::nullopt},
        {"shell not executable", project().string(), std::nullopt, notExecutable,
         "Lumvane could not run the shell " + notExecutable.string() + " (it cannot be executed); ", std::nullopt},
        {"interpreter missing", project().string(), std::nullopt, orphan,
         "Lumvane could not run the shell " + orphan.string() + " (interpreter /nonexistent/zsh not found); ", std::nullopt},
        {"interpreter missing, another shell", project().string(), std::nullopt, otherOrphan,
         "Lumvane could not run the shell " + otherOrphan.string() + " (interpreter /nonexistent/zsh not found); ",
         std::nullopt},
        {"the interpreter's interpreter missing", project().string(), std::nullopt, wrapper,
         "Lumvane could not run the shell " + wrapper.string() + " (interpreter /nonexistent/zsh not found); ", std::nullopt},
        {"another machine's program", project().string(), std::nullopt, foreign,
         "Lumvane could not run the shell " + foreign.string() + " (" + cannotRun + "); ", std::nullopt},
        {"text without a #! line", project().string(), std::nullopt, text,
         "Lumvane could not run the shell " + text.string() + " (" + cannotRun + "); ", std::nullopt},
        {"its loader missing, which only the start tells", project().string(), std::nullopt, loaderless,
         "Lumvane could not run the shell " + loaderless.string() + " (its loader or interpreter is missing); ",
         std::nullopt},
    };
    // Where a handler may run other formats, only the start tells for those two.
    const bool formatsDecided = !ShellCheck::thisMachine().otherFormats;
    // A line longer than the terminal is wide wraps on the screen; taking out the newlines joins
    // it again so that a long path still matches.
    const auto flat = [](std::string text) {
        std::erase(text, '\n');
        return text;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!formatsDecided && c.line.find(cannotRun) != std::string::npos)
            continue;
        auto& session = make(Session(Uuid::random(), SessionKind::terminal, c.folder));
        session.start(std::nullopt, environment(c.homeValue, c.loginShell));
        auto& view = *session.terminal();
        // Checked before the loop runs: the replacement shell has to be in place by the time start
        // returns.
        ASSERT_TRUE(view.isRunning());
        // Set for the folder cases, where the fixture's logging shell runs; in the shell cases
        // another shell takes its place and leaves no note.
        if (c.startsIn) {
            EXPECT_EQ(startFolder(), *c.startsIn);
        }
        // The typed command appears on the screen as well, but with the sum unsolved, so finding
        // usable-42 proves that a shell has run it.
        view.send("echo usable-$((6 * 7))\r");
        ASSERT_TRUE(spinUntil([&] { return view.screenText().find("usable-42") != std::string::npos; }))
            << view.screenText();
        const auto screen = flat(view.screenText());
        EXPECT_TRUE(screen.starts_with(c.line)) << screen;
        // The search starts at position 1 to pass over the message that begins the screen at 0; a
        // second message would be found.
        EXPECT_EQ(screen.find("Lumvane", 1), std::string::npos) << "one line only: " << screen;
    }
}

// An account without a shell (false, nologin) is left as it is: its shell runs and ends, and
// nothing else starts in its place.
TEST_F(TerminalSessionWindowTests, AShellThatRunsAndEndsAtOnceIsNotReplaced) {
    auto& session = make(SessionKind::terminal);
    session.start(std::nullopt, environment(std::nullopt, fs::path("/bin/false")));
    // The two events are the start and the end; waiting for both keeps the check below from
    // running before the end is logged.
    ASSERT_TRUE(spinUntil([&] { return ended() && events_.size() == 2; }));
    // The status is in the form wait() gives, with the exit code in the second byte: code 1 is
    // 256.
    EXPECT_EQ(events_.back(), Diagnostics::sessionEnded(SessionKind::terminal, Diagnostics::Ending::byItself, 1 << 8));
    EXPECT_EQ(session.terminal()->screenText().find("Lumvane"), std::string::npos) << session.terminal()->screenText();
}

TEST_F(TerminalSessionWindowTests, AClaudeSessionResumesItsTranscriptAndTakesItsTitle) {
    const Session value(Uuid::random(), SessionKind::claude, project().string());
    // The folder is not named after the whole path of the project, so the transcript has to be
    // found by the session id in its file name.
    const auto transcript = home() / ".claude" / "projects" / "-project" / (value.id.shownText() + ".jsonl");
    writeFile(transcript, R"({"type":"custom-title","customTitle":"Mine"})" "\n");
    auto& session = make(value);
    int titles = 0;
    session.onTitle = [&] { ++titles; };
    session.start(std::nullopt, environment());
    // With a transcript present the id is passed with --resume, where a session without one gets
    // --session-id.
    EXPECT_EQ(report("claude").at("args"), "--resume " + value.id.shownText());
    EXPECT_EQ(session.session.title, "Mine");
    EXPECT_EQ(titles, 1);

    // The later title line wins over the one before it in the file.
    std::ofstream(transcript, std::ios::app) << R"({"type":"custom-title","customTitle":"Mine again"})" "\n";
    session.readTitle();
    // A second read with nothing new must not announce the title again, which is why the count
    // below is 2 and not 3.
    session.readTitle();
    EXPECT_EQ(session.session.title, "Mine again");
    EXPECT_EQ(titles, 2);

    // After its end the session no longer reads its transcript.
    static_cast<void>(session.end(Diagnostics::Ending::stopped));
    std::ofstream(transcript, std::ios::app) << R"({"type":"custom-title","customTitle":"Later"})" "\n";
    // The file now ends with "Later", so the title kept below shows that the read was skipped and
    // not that there was nothing to read.
    session.readTitle();
    EXPECT_EQ(session.session.title, "Mine again");
}

TEST_F(TerminalSessionWindowTests, EachStartIsFollowedByOneEndInTheLog) {
    using Ending = Diagnostics::Ending;
    auto& stopped = make(SessionKind::fx);
    stopped.start(std::nullopt, environment());
    // The report itself is not needed; reading it waits until the program is really running.
    report("fx");
    // The first end hands back the root of what was started and the second nothing, so the caller
    // cannot act twice on the same process.
    const auto root = stopped.end(Ending::stopped);
    ASSERT_TRUE(root);
    EXPECT_FALSE(stopped.end(Ending::closed));
    EXPECT_EQ(events_, (std::vector{Diagnostics::sessionStarted(SessionKind::fx),
                                    Diagnostics::sessionEnded(SessionKind::fx, Ending::stopped, std::nullopt)}));
    // Ending gives up the hold on the process, so the tenure no longer names one.
    EXPECT_FALSE(stopped.tenure().started);

    // A program that exits by itself is logged with its status; the tenure stays until the end.
    events_.clear();
    writeFile(home() / "fx.script", "exit 3\n");
    auto& exiting = make(SessionKind::fx);
    exiting.start(std::nullopt, environment());
    ASSERT_TRUE(spinUntil([&] { return events_.size() == 2; }));
    EXPECT_EQ(events_.back(), Diagnostics::sessionEnded(SessionKind::fx, Ending::byItself, 3 << 8));
    // The program has gone but the session was still holding it, so a root comes back; the end was
    // logged at the exit, and the count stays at 2.
    EXPECT_TRUE(exiting.end(Ending::closed));
    EXPECT_EQ(events_.size(), 2u);

    // A start that fails (here no pseudo-terminal can be opened) is logged once and ends without a
    // root, but the session still hears.
    events_.clear();
    // Made before the descriptors are taken, because showing the terminal may need to open some
    // itself.
    auto& failed = make(SessionKind::terminal);
    std::vector<ProgramStatus::State> heard;
    failed.onStatus = [&](const ProgramStatus::Report& r) { heard.push_back(r.state); };
    {
        // The block ends before the loop runs again, so the descriptors are free once the window
        // has to draw the message.
        const DescriptorsTaken taken;
        failed.start(std::nullopt, environment());
    }
    EXPECT_TRUE(spinUntil([&] { return failed.terminal()->screenText().find("Lumvane could not start") != std::string::npos; }))
        << failed.terminal()->screenText();
    EXPECT_EQ(events_, std::vector{Diagnostics::sessionStartFailed(SessionKind::terminal)});
    // Feeds the bytes to the terminal as if a program had printed them, which works without a
    // process.
    failed.terminal()->feed("\x1b]7501;state=working\x1b\\");
    EXPECT_EQ(heard, std::vector{ProgramStatus::State::working});
    EXPECT_FALSE(failed.end(Ending::closed));
    EXPECT_EQ(events_.size(), 1u);
}

TEST_F(TerminalSessionWindowTests, TheShellsLeadershipSettlesOnlyForTheProcessStillHeld) {
    auto& session = make(SessionKind::terminal);
    session.start(std::nullopt, environment());
    const pid_t first = session.terminal()->shellPid();
    ASSERT_TRUE(session.tenure().started);
    EXPECT_EQ(session.tenure().started->pid, first);
    // Leadership is not known at the start but settles a little later, and then names the shell's
    // own process.
    EXPECT_TRUE(spinUntil([&] { return session.tenure().started->leads == first; }));

    // Ended at once and started again: a late answer for the first shell changes nothing.
    static_cast<void>(session.end(Diagnostics::Ending::closed));
    session.start(std::nullopt, environment());
    // No turn of the loop passes between this start and its end, so an answer for the second shell
    // can arrive only after it has been let go.
    static_cast<void>(session.end(Diagnostics::Ending::closed));
    // Leaves time for late answers to both ended shells, which would have to find nothing to fill
    // in.
    spinFor(600ms);
    EXPECT_FALSE(session.tenure().started);
    session.start(std::nullopt, environment());
    const pid_t third = session.terminal()->shellPid();
    // Had an earlier answer been taken for this shell, leads would hold one of the old process ids
    // and not this one.
    EXPECT_TRUE(spinUntil([&] { return session.tenure().started->leads == third; }));
    EXPECT_EQ(session.tenure().started->pid, third);
}

TEST_F(TerminalSessionWindowTests, TheFirstByteIsToldOncePerSession) {
    auto& session = make(SessionKind::terminal);
    int firsts = 0;
    session.onFirstByte = [&] { ++firsts; };
    // There is no time to give before a program has printed, so the value is empty and not zero.
    EXPECT_FALSE(session.lastByteAt());
    session.start(std::nullopt, environment());
    ASSERT_TRUE(spinUntil([&] { return session.lastByteAt().has_value(); }));
    const auto firstAt = *session.lastByteAt();
    static_cast<void>(session.end(Diagnostics::Ending::closed));
    session.start(std::nullopt, environment());
    // Output from the second run moves the time on, which shows that bytes still arrive while the
    // callback count stays at 1.
    ASSERT_TRUE(spinUntil([&] { return *session.lastByteAt() > firstAt; }));
    EXPECT_EQ(firsts, 1);
}

TEST_F(TerminalSessionWindowTests, ARestoredSessionAwaitsItsFirstStartUnlessStopped) {
    // The flag to make() marks the session as restored. In the next line the session itself also
    // carries its stopped mark, and that alone turns the waiting off.
    EXPECT_TRUE(make(Session(Uuid::random(), SessionKind::terminal, project().string()), true).awaitingStart);
    EXPECT_FALSE(make(Session(Uuid::random(), SessionKind::terminal, project().string(), std::nullopt, true), true).awaitingStart);
    auto& fresh = make(Session(Uuid::random(), SessionKind::fx, project().string()), false);
    EXPECT_FALSE(fresh.awaitingStart);
    auto& restored = make(Session(Uuid::random(), SessionKind::fx, project().string()), true);
    // The first start clears the flag, so the session is not taken for a waiting one again.
    restored.start(std::nullopt, environment());
    EXPECT_FALSE(restored.awaitingStart);
}

// What each slot hears, printed by a real program.
TEST_F(TerminalSessionWindowTests, PrintedSequencesReachTheirSlots) {
    // The progress left out of a case is the default one, so those cases also check that the
    // sequence shows no progress.
    struct Case {
        std::string printed;
        std::vector<std::string> heard;
        TerminalProgress progress = {};
    };
    // The raw strings reach the shell's printf unchanged, which turns \033 into escape, \007 into
    // bell and the doubled backslash into one. A later progress report replaces the one before: 60
    // followed by a paused 70 leaves 70. Of the prompt marks A counts, while B and C are silent.
    const Case cases[] = {
        {R"(\033]7501;state=working\033\\)", {"status:working"}},
        {R"(\033]777;notify;Title;Body\007)", {"notice"}},
        {R"(\033]777;other;Title\007)", {}},
        {R"(\033]9;Look at me\007)", {"notice"}},
        {R"(\033]9;4;1;40\007)", {}, {TerminalProgress::Look::normal, 40}},
        {R"(\033]9;4;3\007)", {}, {TerminalProgress::Look::busy, std::nullopt}},
        {R"(\033]9;4;2;60\007\033]9;4;4;70\007)", {}, {TerminalProgress::Look::paused, 70}},
        {R"(\033]9;4;1;40\007\033]9;4;0\007)", {}},
        {R"(\033c)", {"reset"}},
        {R"(\033]133;A\007\033]133;B\007\033]133;A\007)", {"prompt", "prompt"}},
        {R"(\033]133;C\007)", {}},
        {R"(\033]2;Named by fx\007)", {"title"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        // The word done is printed after the sequence, so once it is on the screen the terminal
        // has already handled the sequence. The sleep keeps the program from ending during the
        // checks.
        writeFile(home() / "fx.script", "printf '" + c.printed + "'; printf done; sleep 30\n");
        auto& session = make(SessionKind::fx);
        std::vector<std::string> heard;
        session.onStatus = [&](const ProgramStatus::Report& r) { heard.push_back("status:" + std::string(rawValue(r.state))); };
        session.onNotice = [&] { heard.push_back("notice"); };
        session.onReset = [&] { heard.push_back("reset"); };
        session.onPromptBegan = [&] { heard.push_back("prompt"); };
        session.onTitle = [&] { heard.push_back("title"); };
        session.start(std::nullopt, environment());
        ASSERT_TRUE(spinUntil([&] { return session.terminal()->screenText().find("done") != std::string::npos; }));
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(session.terminal()->progress(), c.progress);
    }
    // The fixture still holds the session of the last case, the one that printed a title.
    EXPECT_EQ(session_->session.programTitle, "Named by fx");
}

TEST_F(TerminalSessionWindowTests, TitlesAndTheUserVariableCountOnlyForTheirKinds) {
    // Every agent prints the same title and the same variable, so the differences in the results
    // come from the kind alone.
    struct Case {
        SessionKind kind;
        std::string agent;
        bool titled;
        std::optional<std::string> vorelSession;
    };
    const Case cases[] = {{SessionKind::fx, "fx", true, std::nullopt},
                          {SessionKind::claude, "claude", false, std::nullopt},
                          {SessionKind::vorel, "vorel", false, "abc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.agent);
        // "abc" in base64 is YWJj.
        writeFile(home() / (c.agent + ".script"),
                  R"(printf '\033]2;Program title\007\033]1337;SetUserVar=vorel_session=YWJj\007done'; sleep 30)" "\n");
        auto& session = make(c.kind);
        int titles = 0;
        session.onTitle = [&] { ++titles; };
        session.start(std::nullopt, environment());
        ASSERT_TRUE(spinUntil([&] { return session.terminal()->screenText().find("done") != std::string::npos; }));
        // Checks that a title was announced at all, not how often.
        EXPECT_EQ(titles > 0, c.titled);
        EXPECT_EQ(session.session.vorelSession, c.vorelSession);
    }
}

TEST_F(TerminalSessionWindowTests, TheStatusQueryIsAnsweredOnlyOnceStarted) {
    // In raw mode the reply can be read without a newline at its end and is not echoed to the
    // screen. head stops after ten bytes, the length of the expected reply.
    writeFile(home() / "fx.script", R"(stty raw -echo; printf '\033]7501;?\033\\'; head -c 10 > "$HOME/answer"; sleep 30)" "\n");
    auto& session = make(SessionKind::fx);
    bool called = false;
    session.onStatus = [&](const ProgramStatus::Report&) { called = true; };
    session.start(std::nullopt, environment());
    EXPECT_TRUE(spinUntil([&] { return contents(home() / "answer").size() == 10; }));
    EXPECT_EQ(contents(home() / "answer"), ProgramStatus::reply);
    // A query asks for the reply and carries no state, so the status callback stays silent.
    EXPECT_FALSE(called);
}

// Before the first start and after the end, status and notices are dropped; progress still shows.
TEST_F(TerminalSessionWindowTests, AnEndedSessionShowsProgressButHearsNothing) {
    auto& session = make(SessionKind::fx);
    int heard = 0;
    session.onStatus = [&](const ProgramStatus::Report&) { ++heard; };
    session.onNotice = [&] { ++heard; };
    session.onReset = [&] { ++heard; };
    session.onPromptBegan = [&] { ++heard; };
    // The literal is split before the c because a hex escape takes every hex digit that follows,
    // and c is one: \x1bc would not be an escape and a letter.
    const std::string everything = "\x1b]7501;state=done\x1b\\\x1b]777;notify;T;B\x07\x1b]133;A\x07\x1b" "c\x1b]9;4;1;30\x07";
    session.terminal()->feed(everything);
    session.start(std::nullopt, environment());
    // Waits for the program, so that the end below stops a session that was really running.
    report("fx");
    static_cast<void>(session.end(Diagnostics::Ending::stopped));
    session.terminal()->feed(everything);
    EXPECT_EQ(heard, 0);
    // The progress came with the second feed, after the end, or had stayed from the first; either
    // way it is on show while the callbacks counted nothing.
    EXPECT_EQ(session.terminal()->progress(), (TerminalProgress{TerminalProgress::Look::normal, 30}));
}

// What a find bar is told by the session it searches.
struct FindRecorder : TerminalSession::FindController {
    // Kept in the order of arrival, so the last entry is the latest news.
    std::vector<std::string> told;
    // The two forms are written differently so that a test can tell whether the focus was to be
    // given back.
    void dismiss(bool restoringFocus) override { told.push_back(restoringFocus ? "dismiss, focus" : "dismiss"); }
    void invalidate(TerminalFind::Status status) override { told.push_back(std::string(rawValue(status))); }
};

TEST_F(TerminalSessionWindowTests, TheFindBarHearsOfOutputLayoutResetsAndTheEnd) {
    // The program waits for one byte before it prints and for another before it resets the
    // terminal, so each "x" the test sends sets off one step.
    writeFile(home() / "fx.script", R"(stty raw -echo; head -c 1 > /dev/null; printf more; head -c 1 > /dev/null; printf '\033c'; sleep 30)" "\n");
    auto& session = make(SessionKind::fx);
    session.start(std::nullopt, environment());
    report("fx");
    // The test keeps its own shared pointer and can still read what was told after the session has
    // ended.
    const auto find = std::make_shared<FindRecorder>();
    session.findController = find;
    session.terminal()->send("x");
    ASSERT_TRUE(spinUntil([&] { return !find->told.empty(); }));
    EXPECT_EQ(find->told.back(), "output");
    // A larger window changes the terminal's size, which moves the text the bar has found.
    window_->set_default_size(900, 600);
    ASSERT_TRUE(spinUntil([&] { return find->told.back() == "layout"; }));
    // A reset closes the bar even while nothing is heard.
    find->told.clear();
    session.terminal()->send("x");
    // Looks through the whole list, since the bar may be told of output around the reset as well.
    ASSERT_TRUE(spinUntil([&] { return std::find(find->told.begin(), find->told.end(), "dismiss") != find->told.end(); }));
    find->told.clear();
    static_cast<void>(session.end(Diagnostics::Ending::closed));
    // The end gives a single dismissal and does not ask for the focus back.
    EXPECT_EQ(find->told, std::vector<std::string>{"dismiss"});
}

TEST_F(TerminalSessionWindowTests, ALinkIsReadAgainstTheFolderTheShellStandsInNow) {
    fs::create_directories(project() / "sub");
    auto& session = make(SessionKind::terminal);
    session.start(std::nullopt, environment());
    session.terminal()->send("cd sub\n");
    // Nothing by that name exists: the opener is asked for nothing.
    EXPECT_TRUE(spinUntil([&] {
        // The shell handles cd at a time the test cannot know, so the link is opened again on each
        // turn until the folder kept in the session has caught up with the shell's.
        session.terminal()->onOpenLink("no-such-file.txt");
        return TerminalLink::base(session.session) == (project() / "sub").string();
    }));
}

} // namespace
} // namespace lumvane
