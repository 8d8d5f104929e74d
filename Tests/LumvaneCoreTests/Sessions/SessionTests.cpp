/*
 * Exercises one session from creation to row title: what its kind lets it keep, who wrote a window
 * title, which program is in front, and which of these facts names its row. Output runs through a
 * set order, in which a chunk is scanned, its titles are reported and the chunk is then closed, so
 * that each title can be tied to the process group in front when it was written. Most calls return
 * whether something shown has changed. Facts about guests last only while that guest stays in
 * front, and the settle and forget calls clear them.
 */
#include "LumvaneCore/Sessions/Session.h"

#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "Support/TemporaryFolder.h"

using lumvane::ProgramStatus;
using lumvane::PromptTitle;
using lumvane::Session;
using lumvane::SessionKind;
using lumvane::SessionRoot;
using lumvane::Uuid;

namespace {

// Written in upper case on purpose: `idText` must give it back in lower case.
const Uuid sessionId = *Uuid::parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
// The shell's group tells its own output from a guest's: a front of 100 is the shell, while 200
// and 300 are programs running in it.
constexpr pid_t shell = 100;
constexpr int pty = 7;

SessionRoot rootOf(pid_t pid) {
    lumvane::ProcessIdentity started;
    started.pid = pid;
    started.parent = 1;
    started.startedAt = 42;
    return {started, true};
}

const SessionRoot root = rootOf(shell);

// The last member hands each path back unchanged, so the expected titles do not depend on folders
// or links of the machine running the tests.
const PromptTitle ada{"ada", "mac", "/home/ada", [](std::string_view path) { return std::optional(std::string(path)); }};

// A pseudo-terminal whose foreground group the test moves.
struct Terminal {
    std::optional<pid_t> front = shell;
    // The closure points at this object and reads `front` at each call, so a test can move the
    // front after handing it out, and the terminal must outlive it. It also checks that the
    // session asks about its own descriptor.
    Session::Asking asking() {
        return [this](int descriptor) {
            EXPECT_EQ(descriptor, pty);
            return front;
        };
    }
};

// An operating system command as terminals read it: escape and `]`, the number, a semicolon, the
// text, and a bell to end it. The titles here use numbers 0 and 2.
std::string osc(int command, std::string_view text) { return "\x1b]" + std::to_string(command) + ";" + std::string(text) + "\x07"; }

// One output chunk, fed as the engine does: scanned, then the titles the engine reports, then fed.
bool chunk(Session& session, Terminal& terminal, std::optional<pid_t> front, std::string_view bytes,
           const std::vector<std::string>& reported) {
    // The front must be in place before the chunk is scanned, because that is when the writer of a
    // title is settled.
    terminal.front = front;
    session.heardChunk(bytes, root, pty, terminal.asking());
    bool changed = false;
    // The call stands before the `||` so that each title is heard; the other way round, the first
    // change would skip the rest of the chunk's titles.
    for (const auto& title : reported)
        changed = session.hearTerminalTitle(title) || changed;
    session.fedChunk();
    return changed;
}

Session terminalSession() { return Session(sessionId, SessionKind::terminal, "/home/ada/app"); }

} // namespace

// The same full set of arguments goes to each kind, and what it cannot have is dropped: only vorel
// keeps the vorel id, only a terminal the shell's folder, and claude and vorel have no program
// title. Text is cleaned on the way in: `  vim\tx  ` becomes `vim x`, and a name loses its escape
// and bell but keeps the printable `[31m`.
TEST(SessionTests, CreationKeepsOnlyWhatTheKindCanHave) {
    struct Case {
        SessionKind kind;
        const char* title;
        std::optional<std::string> vorelSession, programTitle, shellDirectory;
    };
    const Case cases[] = {
        {SessionKind::terminal, "Terminal", std::nullopt, "vim x", "/home/ada/app/src"},
        {SessionKind::claude, "New session", std::nullopt, std::nullopt, std::nullopt},
        {SessionKind::codex, "Codex", std::nullopt, "vim x", std::nullopt},
        {SessionKind::fx, "fx", std::nullopt, "vim x", std::nullopt},
        {SessionKind::vorel, "vorel", "v-123", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const Session session(sessionId, c.kind, "/home/ada/app", std::nullopt, true, "v-123", "  vim\tx  ", "/home/ada/app/src",
                              "\x1b[31m Mine \x07");
        EXPECT_EQ(session.title, c.title);
        EXPECT_TRUE(session.isStopped);
        EXPECT_FALSE(session.isWaiting);
        EXPECT_EQ(session.vorelSession, c.vorelSession);
        EXPECT_EQ(session.programTitle, c.programTitle);
        EXPECT_EQ(session.shellDirectory, c.shellDirectory);
        EXPECT_EQ(session.givenName, "[31m Mine");
        EXPECT_EQ(session.idText(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    }
    // An id with a backslash is refused as a whole, not cleaned, and a name of blanks counts as no
    // name.
    EXPECT_EQ(Session(sessionId, SessionKind::vorel, "/p", "Named", false, "bad\\id").vorelSession, std::nullopt);
    EXPECT_EQ(Session(sessionId, SessionKind::vorel, "/p", "Named").title, "Named");
    EXPECT_EQ(Session(sessionId, SessionKind::terminal, "/p", std::nullopt, false, std::nullopt, std::nullopt, std::nullopt,
                      " \t ").givenName,
              std::nullopt);
}

// A claude session goes by the session's own id, so it can be copied from the start. A vorel
// session has nothing to copy until its id is known.
TEST(SessionTests, CopyableIdIsTheAgentsOwnId) {
    EXPECT_EQ(Session(sessionId, SessionKind::claude, "/p").copyableID(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(Session(sessionId, SessionKind::vorel, "/p", std::nullopt, false, "v-1").copyableID(), "v-1");
    EXPECT_EQ(Session(sessionId, SessionKind::vorel, "/p").copyableID(), std::nullopt);
    for (const auto kind : {SessionKind::terminal, SessionKind::codex, SessionKind::fx})
        EXPECT_EQ(Session(sessionId, kind, "/p").copyableID(), std::nullopt);
}

TEST(SessionTests, RenameCleansAndReportsChange) {
    auto session = terminalSession();
    // Cleaned to nothing, the name equals the missing one, so nothing changes. The same kind of
    // text on a named session takes the name away and does report a change.
    EXPECT_FALSE(session.rename("  \x01 "));
    EXPECT_TRUE(session.rename(" Build box "));
    EXPECT_EQ(session.givenName, "Build box");
    EXPECT_FALSE(session.rename("Build box"));
    EXPECT_TRUE(session.rename("\t\x7f"));
    EXPECT_EQ(session.givenName, std::nullopt);
}

TEST(SessionTests, WindowTitlesAreAttributedToWhoWroteThem) {
    struct Event {
        std::optional<pid_t> front;
        std::string bytes;
        std::vector<std::string> reported;
        bool changed;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::optional<std::string> programTitle, guestTitle;
        std::optional<pid_t> guestGroup;
    };
    // A title is the shell's own only if its sequence was scanned with the shell in front and no
    // guest was just seen; otherwise it is a guest's. A known guest is remembered across chunks:
    // after 200 was seen, `more` and then `~/app` from the shell still count as 200's. An unknown
    // front is remembered for one chunk only, so after `x` and `y` the title `~/a` is the shell's
    // again.
    const Case cases[] = {
        {"the shell's own title", {{shell, osc(0, "~/app/src"), {"~/app/src"}, true}}, "~/app/src", std::nullopt,
         std::nullopt},
        {"a guest's title", {{200, osc(2, "vim x"), {"vim x"}, true}}, std::nullopt, "vim x", 200},
        {"same guest title again", {{200, osc(2, "vim x"), {"vim x"}, true}, {200, osc(2, "vim x"), {"vim x"}, false}},
         std::nullopt, "vim x", 200},
        {"shell title while a guest was last seen",
         {{200, "output", {}, false}, {shell, "more", {}, false}, {shell, osc(0, "~/app"), {"~/app"}, true}},
         std::nullopt, "~/app", 200},
        {"output just after a guest left", {{200, "x", {}, false}, {shell, osc(0, "done"), {"done"}, true}},
         std::nullopt, "done", 200},
        {"output just after an unknown front", {{std::nullopt, "x", {}, false}, {shell, osc(0, "done"), {"done"}, true}},
         std::nullopt, "done", std::nullopt},
        {"the chunk after that is the shell's again",
         {{std::nullopt, "x", {}, false}, {shell, "y", {}, false}, {shell, osc(0, "~/a"), {"~/a"}, true}}, "~/a",
         std::nullopt, std::nullopt},
        {"a title without a scanned sequence", {{shell, "plain", {"mystery"}, true}}, std::nullopt, "mystery",
         std::nullopt},
        {"a pushed title", {{shell, "\x1b[23;0t", {"restored"}, true}}, std::nullopt, "restored", std::nullopt},
        {"cleaned to nothing", {{shell, osc(0, " \t "), {" \t "}, false}}, std::nullopt, std::nullopt, std::nullopt},
        {"foreground group unknown", {{std::nullopt, osc(0, "t"), {"t"}, true}}, std::nullopt, "t", std::nullopt},
        {"own title clears the guest's",
         {{shell, "plain", {"mystery"}, true}, {shell, osc(0, "~/app"), {"~/app"}, true}}, "~/app", std::nullopt,
         std::nullopt},
        {"two titles in one chunk, in order",
         {{shell, osc(0, "first") + osc(2, "second"), {"first", "second"}, true}}, "second", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto session = terminalSession();
        Terminal terminal;
        for (const auto& event : c.events)
            EXPECT_EQ(chunk(session, terminal, event.front, event.bytes, event.reported), event.changed);
        EXPECT_EQ(session.programTitle, c.programTitle);
        EXPECT_EQ(session.guestTitle, c.guestTitle);
        EXPECT_EQ(session.guestGroup, c.guestGroup);
        // Each scanned title must be used up or thrown away by the end of its chunk, or it could
        // be paired with a title reported later.
        EXPECT_TRUE(session.titles.queued().empty());
    }
}

TEST(SessionTests, AgentSessionsIgnoreWindowTitles) {
    for (const auto kind : {SessionKind::claude, SessionKind::vorel}) {
        Session session(sessionId, kind, "/p");
        // Comparing with a full copy shows that the scan leaves no trace either, not just that the
        // titles stay empty.
        const auto before = session;
        Terminal terminal;
        EXPECT_FALSE(chunk(session, terminal, shell, osc(0, "x"), {"x"}));
        EXPECT_FALSE(session.retitleProgram(std::optional<std::string>("x")));
        EXPECT_FALSE(session.retitleProgram(std::optional<std::string>("x"), root, pty, terminal.asking()));
        EXPECT_EQ(session, before);
    }
}

TEST(SessionTests, SettlingKeepsOnlyTheTitleOfTheGuestInFront) {
    struct Case {
        const char* name;
        std::optional<pid_t> writer; // group known when the guest wrote its title
        std::optional<pid_t> nowInFront;
        bool withRoot;
        bool dropped;
    };
    // Only certain knowledge drops a title: the front is known and is not the group that wrote it.
    // An unknown writer cannot match anyone, so its title goes as well. An unknown front or a
    // missing root proves nothing, and the title stays.
    const Case cases[] = {
        {"same guest in front", 200, 200, true, false},
        {"another guest", 200, 300, true, true},
        {"shell back in front", 200, shell, true, true},
        {"group unknown when written", std::nullopt, 200, true, true},
        {"foreground unknown", 200, std::nullopt, true, false},
        {"no root", 200, 300, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto session = terminalSession();
        session.guestTitle = "vim x";
        session.guestGroup = c.writer;
        Terminal terminal;
        terminal.front = c.nowInFront;
        const auto rootNow = c.withRoot ? std::optional(root) : std::nullopt;
        EXPECT_EQ(session.settleGuestTitle(rootNow, pty, terminal.asking()), c.dropped);
        EXPECT_EQ(session.guestTitle.has_value(), !c.dropped);
    }
    // Settling also keeps track of the guest last seen, even with no title to drop: 200 in front
    // is noted, and the shell in front clears it. That is how a shell becomes the owner of its
    // titles again after a known guest has left.
    auto session = terminalSession();
    Terminal terminal;
    terminal.front = 200;
    EXPECT_FALSE(session.settleGuestTitle(root, pty, terminal.asking()));
    EXPECT_EQ(session.guestSeen, Session::GuestSeen{200});
    terminal.front = shell;
    EXPECT_FALSE(session.settleGuestTitle(root, pty, terminal.asking()));
    EXPECT_EQ(session.guestSeen, std::nullopt);
    EXPECT_FALSE(session.settleGuestTitle(root, std::nullopt, terminal.asking()));
}

TEST(SessionTests, ForgettingClearsEveryLiveFact) {
    auto session = terminalSession();
    Terminal terminal;
    EXPECT_FALSE(session.forgetGuestTitle());
    // The chunk ends inside an unfinished sequence, so forgetting meets a scan under way as well
    // as a finished title.
    chunk(session, terminal, 200, osc(2, "vim x") + "\x1b]0;half", {"vim x"});
    session.foregroundProgram = "vim";
    session.front = Session::Front{200, true};
    session.reportedProgram = "claude";
    session.reportedGroup = 200;
    session.programTitle = "kept";
    EXPECT_TRUE(session.forgetGuestTitle());
    // Whole sessions are compared, so a live fact that equality covers and forgetting misses shows
    // up here. The program title is set on both, as it belongs to the session and must survive.
    auto fresh = terminalSession();
    fresh.programTitle = "kept";
    EXPECT_EQ(session, fresh);
}

TEST(SessionTests, ProgramTitleWithoutScanning) {
    auto session = terminalSession();
    Terminal terminal;
    EXPECT_FALSE(session.retitleProgram(std::nullopt));
    EXPECT_FALSE(session.retitleProgram(std::optional<std::string>("")));
    EXPECT_TRUE(session.retitleProgram(std::optional<std::string>("  raw  ")));
    // This way in takes the text as it comes, while a title given at creation or heard through the
    // terminal is cleaned.
    EXPECT_EQ(session.programTitle, "  raw  ") << "not cleaned";
    EXPECT_FALSE(session.retitleProgram(std::optional<std::string>("  raw  ")));

    terminal.front = 200;
    EXPECT_TRUE(session.retitleProgram(std::optional<std::string>("guest"), root, pty, terminal.asking()));
    EXPECT_EQ(session.guestTitle, "guest");
    EXPECT_EQ(session.guestGroup, 200);
    // With no descriptor there is no way to ask who is in front, so the title goes to a guest
    // without a group.
    EXPECT_TRUE(session.retitleProgram(std::optional<std::string>("unknown"), root, std::nullopt, terminal.asking()));
    EXPECT_EQ(session.guestGroup, std::nullopt);
    terminal.front = shell;
    // The title goes by the front at this moment alone: the shell is in front, so it is the
    // shell's, although a guest was just seen. Heard through a chunk, the same title would have
    // gone to guest 200.
    session.guestSeen = Session::GuestSeen{200};
    EXPECT_TRUE(session.retitleProgram(std::optional<std::string>("own"), root, pty, terminal.asking()))
        << "no guestSeen rule here";
    EXPECT_EQ(session.programTitle, "own");
    EXPECT_EQ(session.guestTitle, std::nullopt);
}

TEST(SessionTests, ForegroundProgramIsNamedOnTheSecondReadingOfTheSameGroup) {
    auto session = terminalSession();
    Terminal terminal;
    int namings = 0;
    const Session::Naming naming = [&](pid_t group) {
        // Counts the lookups: none on the first reading, one on the second, and none while the
        // same named group stays in front.
        ++namings;
        return std::optional(lumvane::ForegroundProgram{.pid = group, .startedAt = 1, .name = "node"});
    };
    // The program is `node`, but the script it runs says more: the last part of
    // `/app/node_modules/.bin/vite` gives the name `vite`.
    const lumvane::ForegroundProgram::ArgumentReading arguments = [](pid_t) {
        return std::optional(std::vector<std::string>{"node", "/app/node_modules/.bin/vite", "--port", "3000"});
    };
    const Session::Members members = [](pid_t) { return std::optional(std::vector<lumvane::ForegroundProgram>{}); };
    const auto read = [&] { return session.readForegroundProgram(root, pty, terminal.asking(), naming, arguments, members); };

    // Two readings keep a short-lived command from flashing up in the row. The first sees 200,
    // clears `old` and only notes the group; the second finds 200 again and names it.
    session.foregroundProgram = "old";
    terminal.front = 200;
    EXPECT_TRUE(read()) << "first reading clears what was shown";
    EXPECT_EQ(session.foregroundProgram, std::nullopt);
    EXPECT_EQ(namings, 0);
    EXPECT_TRUE(read());
    EXPECT_EQ(session.foregroundProgram, "vite");
    EXPECT_FALSE(read());
    EXPECT_EQ(namings, 1);
    terminal.front = 300;
    EXPECT_TRUE(read()) << "another group starts over";
    EXPECT_EQ(session.front, (Session::Front{300, false}));
    terminal.front = shell;
    // The group is forgotten when the shell returns, but no change is reported, because the name
    // had already gone on the first reading of 300.
    EXPECT_FALSE(read());
    EXPECT_EQ(session.front, std::nullopt);
    terminal.front = 200;
    EXPECT_FALSE(read());
    const Session::Naming nothing = [](pid_t) { return std::optional<lumvane::ForegroundProgram>(); };
    // The second reading of 200, so it does look for a name; finding none leaves the row as it
    // was.
    EXPECT_FALSE(session.readForegroundProgram(root, pty, terminal.asking(), nothing, arguments, members));
    EXPECT_EQ(session.foregroundProgram, std::nullopt);
    EXPECT_FALSE(session.readForegroundProgram(std::nullopt, pty, terminal.asking(), naming, arguments, members));
    EXPECT_EQ(session.front, std::nullopt);

    Session codex(sessionId, SessionKind::codex, "/p");
    EXPECT_FALSE(codex.readForegroundProgram(root, pty, terminal.asking(), naming, arguments, members));
}

TEST(SessionTests, ReportedProgramFollowsTheGuestThatReportedIt) {
    auto session = terminalSession();
    Terminal terminal;
    // An empty id marks the report of the program itself, and an id such as `a` one of its parts.
    // Only the former may name the program.
    const ProgramStatus::Report rootReport{.state = ProgramStatus::State::working};
    const ProgramStatus::Report subReport{.state = ProgramStatus::State::working, .id = {"a"}};
    const std::optional<std::string> claude = "claude";

    terminal.front = 200;
    EXPECT_TRUE(session.hear(rootReport, claude, root, pty, terminal.asking()));
    EXPECT_EQ(session.reportedProgram, "claude");
    EXPECT_EQ(session.reportedGroup, 200);
    EXPECT_FALSE(session.hear(rootReport, claude, root, pty, terminal.asking()));
    EXPECT_TRUE(session.hear(rootReport, std::optional<std::string>("flyctl"), root, pty, terminal.asking()));
    EXPECT_EQ(session.reportedProgram, "fly") << "named through the program table";
    // The part's report carries `claude`, yet the name stays `fly`, and group 200 is still in
    // front, so there is nothing to settle.
    EXPECT_FALSE(session.hear(subReport, claude, root, pty, terminal.asking())) << "a sub-report only settles";
    EXPECT_FALSE(session.settleReportedProgram(claude, std::nullopt, terminal.asking()));
    EXPECT_FALSE(session.settleReportedProgram(claude, pty, terminal.asking()));
    // An unknown front is no proof that the guest has left, so the name stays until 300 is seen in
    // front.
    terminal.front = std::nullopt;
    EXPECT_FALSE(session.settleReportedProgram(claude, pty, terminal.asking()));
    terminal.front = 300;
    EXPECT_TRUE(session.settleReportedProgram(claude, pty, terminal.asking()));
    EXPECT_EQ(session.reportedGroup, std::nullopt);
    EXPECT_FALSE(session.settleReportedProgram(claude, pty, terminal.asking()));

    EXPECT_TRUE(session.hear(rootReport, claude, root, pty, terminal.asking()));
    // Group 200 is still in front; the missing app alone is enough to drop the name.
    EXPECT_TRUE(session.settleReportedProgram(std::nullopt, pty, terminal.asking())) << "the root record has no app";
    EXPECT_TRUE(session.hear(rootReport, claude, root, pty, terminal.asking()));
    terminal.front = shell;
    // The shell in front means that the guest is gone, so this report clears the name and does not
    // set one.
    EXPECT_TRUE(session.hear(rootReport, claude, root, pty, terminal.asking())) << "the shell reports for itself";
    EXPECT_EQ(session.reportedProgram, std::nullopt);
    terminal.front = 200;
    EXPECT_FALSE(session.hear(rootReport, std::nullopt, root, pty, terminal.asking()));

    Session fx(sessionId, SessionKind::fx, "/p");
    EXPECT_FALSE(fx.hear(rootReport, claude, root, pty, terminal.asking()));
}

// Sources are tried from the most to the least telling: the given name, a reported program before
// the one in front, window titles, the shell's folder and last the project. A title that only
// names a place is shown as a folder: its last part inside the project, as `src`, or a path
// outside it, as `/tmp`. `RowNaming::none` skips the programs and the shell's folder.
TEST(SessionTests, RowTitles) {
    struct Case {
        const char* name;
        std::function<void(Session&)> set;
        const char* project;
        Session::RowNaming naming;
        const char* title;
        SessionKind kind = SessionKind::terminal;
    };
    const auto all = Session::RowNaming::shipped;
    const auto none = Session::RowNaming::none;
    const auto nothing = [](Session&) {};
    const Case cases[] = {
        {"terminal falls back to the project", nothing, "/home/ada/app", all, "~/app"},
        {"empty project: the session's folder", nothing, "", all, "~/app"},
        {"project written with ~", nothing, "~/app/../web", all, "~/web"},
        {"project outside home", nothing, "/srv/www/", all, "/srv/www"},
        {"guest title", [](Session& s) { s.guestTitle = "vim notes.txt"; }, "/home/ada/app", all, "vim notes.txt"},
        {"guest title over a program title",
         [](Session& s) {
             // Both titles are set so that the case shows the order, not just the presence, of the
             // guest's title.
             s.guestTitle = "less log";
             s.programTitle = "htop";
         },
         "/home/ada/app", all, "less log"},
        {"program title that is no place", [](Session& s) { s.programTitle = "htop"; }, "/home/ada/app", all, "htop"},
        {"program title of a folder inside",
         [](Session& s) { s.programTitle = "ada@mac:~/app/src"; }, "/home/ada/app", all, "src"},
        {"foreground program over a place",
         [](Session& s) {
             s.programTitle = "ada@mac:~/app/src";
             s.foregroundProgram = "vite";
         },
         "/home/ada/app", all, "vite"},
        {"reported program over the foreground",
         [](Session& s) {
             s.foregroundProgram = "node";
             s.reportedProgram = "claude";
         },
         "/home/ada/app", all, "claude"},
        {"naming may hide the program",
         [](Session& s) { s.foregroundProgram = "vite"; }, "/home/ada/app", none, "~/app"},
        {"program title of the project itself shows the project",
         [](Session& s) {
             // The title does name a place, the project itself, and that ends the search: the
             // shell's folder `lib` is not tried.
             s.programTitle = "ada@mac:~/app";
             s.shellDirectory = "/home/ada/app/lib";
         },
         "/home/ada/app", all, "~/app"},
        {"bare host falls through to the shell folder",
         [](Session& s) {
             // User and host without a path name no place, so the search goes on to the shell's
             // folder.
             s.programTitle = "ada@mac";
             s.shellDirectory = "/home/ada/app/lib";
         },
         "/home/ada/app", all, "lib"},
        {"shell folder", [](Session& s) { s.shellDirectory = "/home/ada/app/lib"; }, "/home/ada/app", all, "lib"},
        {"shell folder elsewhere", [](Session& s) { s.shellDirectory = "/tmp"; }, "/home/ada/app", all, "/tmp"},
        {"shell folder hidden", [](Session& s) { s.shellDirectory = "/home/ada/app/lib"; }, "/home/ada/app", none,
         "~/app"},
        {"given name wins", [](Session& s) { (void)s.rename("Mine"); s.guestTitle = "vim"; }, "/home/ada/app", all,
         "Mine"},
        {"codex title", nothing, "/home/ada/app", all, "Codex", SessionKind::codex},
        {"codex program title", [](Session& s) { s.programTitle = "Working on X"; }, "/home/ada/app", all,
         "Working on X", SessionKind::codex},
        {"guest title that reads as nothing hides the program title",
         [](Session& s) {
             // A guest title that only names the project gives no text to show, but it still
             // stands before the program title, so the row falls back to the kind's own title.
             s.guestTitle = "~/app";
             s.programTitle = "Working on X";
         },
         "/home/ada/app", all, "fx", SessionKind::fx},
        {"claude keeps its title", [](Session& s) { s.guestTitle = "x"; }, "/home/ada/app", all, "New session",
         SessionKind::claude},
        {"vorel keeps its title", nothing, "", all, "vorel", SessionKind::vorel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session session(sessionId, c.kind, "/home/ada/app");
        c.set(session);
        EXPECT_EQ(session.rowTitle(c.project, ada, c.naming), c.title);
    }
    EXPECT_EQ(Session(sessionId, SessionKind::terminal, "").rowTitle("", ada, all), "~");
}

TEST(SessionTests, AgentTitles) {
    lumvane::testing::TemporaryFolder folder;
    const auto transcript = folder.path() / "t.jsonl";
    // The stream is a temporary, so the line is written out and the file closed before the reader
    // looks at it.
    std::ofstream(transcript) << R"({"type":"ai-title","aiTitle":"Fixing login"})" "\n";
    Session claude(sessionId, SessionKind::claude, "/p");
    lumvane::ClaudeTranscript::Reader reader(transcript);
    EXPECT_TRUE(claude.refreshTitle(reader));
    EXPECT_EQ(claude.title, "Fixing login");
    // Nothing was added to the transcript, so the title stays and no change is reported.
    EXPECT_FALSE(claude.refreshTitle(reader));
    std::ofstream(transcript, std::ios::app) << R"({"type":"custom-title","customTitle":"Login"})" "\n";
    EXPECT_TRUE(claude.refreshTitle(reader));
    EXPECT_EQ(claude.title, "Login");
    // Reading from the path finds the same `Login`, so both ways in must agree on which title
    // wins.
    EXPECT_FALSE(claude.refreshTitle(transcript));
    EXPECT_FALSE(claude.refreshTitle(folder.path() / "missing.jsonl"));
    EXPECT_EQ(claude.title, "Login");

    const auto pasted = folder.path() / "pasted.jsonl";
    std::ofstream(pasted) << R"({"type":"user","message":{"role":"user","content":"Fix \u001b[31mthe \t bug )"
                          << std::string(5000, 'x') << "\"}}\n";
    Session pasting(sessionId, SessionKind::claude, "/p");
    EXPECT_TRUE(pasting.refreshTitle(pasted));
    // Titles are cut to 256 characters after cleaning: `Fix [31mthe bug ` takes 16, which leaves
    // room for 240 of the 5000.
    EXPECT_EQ(pasting.title, "Fix [31mthe bug " + std::string(256 - 16, 'x'));
    // The comparison must be made with the cut title; held against the full text, it would report
    // a change on each refresh.
    EXPECT_FALSE(pasting.refreshTitle(pasted));

    Session vorel(sessionId, SessionKind::vorel, "/p");
    EXPECT_FALSE(vorel.retitleVorel(std::nullopt));
    EXPECT_FALSE(vorel.retitleVorel(std::optional<std::string>("")));
    EXPECT_TRUE(vorel.retitleVorel(std::optional<std::string>("Plan")));
    EXPECT_FALSE(vorel.retitleVorel(std::optional<std::string>("Plan")));
    EXPECT_TRUE(vorel.hear(lumvane::VorelSessionVariable::id("v-9")));
    EXPECT_FALSE(vorel.hear(lumvane::VorelSessionVariable::id("v-9")));
    EXPECT_EQ(vorel.vorelSession, "v-9");
    // An emptied variable is news in itself: it takes the id away, and the session then has
    // nothing to copy.
    EXPECT_TRUE(vorel.hear(lumvane::VorelSessionVariable::empty()));
    EXPECT_FALSE(vorel.hear(lumvane::VorelSessionVariable::empty()));
    EXPECT_EQ(vorel.vorelSession, std::nullopt);
    EXPECT_FALSE(claude.retitleVorel(std::optional<std::string>("Plan")));
    EXPECT_FALSE(claude.hear(lumvane::VorelSessionVariable::id("v-9")));
}

TEST(SessionTests, FlagsAndShellFolder) {
    auto session = terminalSession();
    // Each of these returns whether the value changed, so that a caller can skip redrawing or
    // saving when told the same thing twice.
    EXPECT_TRUE(session.waiting(true));
    EXPECT_FALSE(session.waiting(true));
    EXPECT_TRUE(session.stopWaiting());
    EXPECT_FALSE(session.stopWaiting());
    session.stopped(true);
    EXPECT_TRUE(session.isStopped);

    EXPECT_TRUE(session.keepShellDirectory("/home/ada/app/src"));
    EXPECT_FALSE(session.keepShellDirectory("/home/ada/app/src"));
    // A move to a new folder is handed out once; taking it clears it, so one move is not acted on
    // twice.
    EXPECT_TRUE(session.takeShellDirectoryMove());
    EXPECT_FALSE(session.takeShellDirectoryMove());
    EXPECT_TRUE(session.keepForegroundProgram(std::optional<std::string>("vim")));
    EXPECT_FALSE(session.keepForegroundProgram(std::optional<std::string>("vim")));
    EXPECT_TRUE(session.keepForegroundProgram(std::nullopt));

    // Only a terminal tracks a folder and a program in front. Other kinds refuse quietly and stay
    // as they were.
    Session fx(sessionId, SessionKind::fx, "/p");
    EXPECT_FALSE(fx.keepShellDirectory("/x"));
    EXPECT_FALSE(fx.keepForegroundProgram(std::optional<std::string>("vim")));
    EXPECT_EQ(fx.shellDirectory, std::nullopt);
}

TEST(SessionTests, EqualityAndHashingCoverLiveFacts) {
    const auto a = terminalSession();
    auto b = terminalSession();
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Session>{}(a), std::hash<Session>{}(b));
    // Two sessions that differ only in who is in front must not compare equal, or a list watching
    // for differences would miss the change. Unequal values may share a hash in general; for this
    // pair the test asks that `front` feeds it.
    b.front = Session::Front{200, true};
    EXPECT_NE(a, b);
    EXPECT_NE(std::hash<Session>{}(a), std::hash<Session>{}(b));
}
