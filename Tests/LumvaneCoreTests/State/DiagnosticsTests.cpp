/*
 * Checks the events the program logs about itself, from their wording to the place they are
 * written. Builders turn facts into an event with category, level, text and an optional detail,
 * and two small logs decide whether an event is due at all. message and fallbackLine then turn an
 * event into text, hiding the detail unless it is asked for. record sends it to the system journal
 * or, failing that, to stderr, and the last two tests run it for real, one of them in a child
 * process.
 */
#include "LumvaneCore/State/Diagnostics.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumvane {
namespace {

using Category = Diagnostics::Category;
using Ending = Diagnostics::Ending;
using Event = Diagnostics::Event;
using Level = Diagnostics::Level;

// Spells out an expected event by hand, so that a builder is never compared with itself. Leaving
// out the detail means there is none, which differs from an empty one.
Event event(Category category, Level level, std::string text, std::optional<std::string> detail = std::nullopt) {
    return {category, level, std::move(text), std::move(detail)};
}

TEST(DiagnosticsTests, CategoriesAndEndingsHaveTheirRawValuesInOrder) {
    EXPECT_EQ(Diagnostics::subsystem, "app.lumvane.Lumvane");
    const std::string_view categories[] = {"session", "update", "state", "notification"};
    // Has to stop the test on failure, since the loop below indexes both arrays with the same
    // index.
    ASSERT_EQ(Diagnostics::allCategories.size(), std::size(categories));
    for (std::size_t index = 0; index < std::size(categories); ++index) {
        // Each value is checked in both directions, from value to raw text and back.
        EXPECT_EQ(rawValue(Diagnostics::allCategories[index]), categories[index]);
        EXPECT_EQ(Diagnostics::category(categories[index]), Diagnostics::allCategories[index]);
    }
    const std::string_view endings[] = {"by itself", "stopped", "closed", "quit"};
    ASSERT_EQ(Diagnostics::allEndings.size(), std::size(endings));
    for (std::size_t index = 0; index < std::size(endings); ++index) {
        EXPECT_EQ(rawValue(Diagnostics::allEndings[index]), endings[index]);
        EXPECT_EQ(Diagnostics::ending(endings[index]), Diagnostics::allEndings[index]);
    }
    // Raw texts must match exactly: a capital letter, a trailing space or the enumerator's own
    // spelling "byItself" is not recognised.
    for (const std::string_view raw : {"", "State", "quit ", "byItself", "by-itself"}) {
        SCOPED_TRACE(std::string(raw));
        EXPECT_EQ(Diagnostics::category(raw), std::nullopt);
        EXPECT_EQ(Diagnostics::ending(raw), std::nullopt);
    }
    // These are the syslog priorities for notice and error, where a lower number is more severe.
    EXPECT_EQ(Diagnostics::priority(Level::notice), 5);
    EXPECT_EQ(Diagnostics::priority(Level::error), 3);
}

TEST(DiagnosticsTests, DescribesWaitStatuses) {
    struct Case { std::optional<std::int32_t> status; std::string described; };
    // The low seven bits hold the signal, 0x80 marks a core dump and the next eight bits hold the
    // exit status. So 256 is 1 << 8, exit status 1, and 9 | 0x80 is signal 9 with a core dump. -1
    // has all bits set, which reads as signal 127 with a core dump. In 0x80000100 the bits above
    // the lowest sixteen are ignored, leaving exit status 1.
    const Case cases[] = {
        {std::nullopt, ""},
        {0, ", exit status 0"},
        {256, ", exit status 1"},
        {255 << 8, ", exit status 255"},
        {9, ", signal 9"},
        {9 | 0x80, ", signal 9, core dumped"},
        {0x7f, ", signal 127"},
        {-1, ", signal 127, core dumped"},
        {static_cast<std::int32_t>(0x80000100u), ", exit status 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.described);
        EXPECT_EQ(Diagnostics::describe(c.status), c.described);
    }
}

// Whole events are compared, so moving a path from the detail into the text would fail here. That
// split matters because the text is shown in full, while the detail is hidden by default.
TEST(DiagnosticsTests, BuildersFixCategoryLevelTextAndDetail) {
    struct Case { Event built; Event expected; };
    // Events about state files name only the last path component in the text and keep full paths
    // in the detail; a path without a slash, such as settings.json, serves as both. An ending
    // without a wait status adds nothing after the session kind. For a reopen, a missing sender is
    // written out as "no bundle" or "no process", so the detail keeps its shape.
    const Case cases[] = {
        {Diagnostics::sessionStarted(SessionKind::vorel), event(Category::session, Level::notice, "session started: vorel")},
        {Diagnostics::sessionStartFailed(SessionKind::terminal),
         event(Category::session, Level::error, "session did not start: terminal")},
        {Diagnostics::sessionEnded(SessionKind::claude, Ending::byItself, 256),
         event(Category::session, Level::notice, "session ended by itself: claude, exit status 1")},
        {Diagnostics::sessionEnded(SessionKind::terminal, Ending::closed, std::nullopt),
         event(Category::session, Level::notice, "session ended closed: terminal")},
        {Diagnostics::sessionEnded(SessionKind::codex, Ending::quit, 15),
         event(Category::session, Level::notice, "session ended quit: codex, signal 15")},
        {Diagnostics::sessionProcessesOutlived(3),
         event(Category::session, Level::error, "processes of an ended session are still running: 3")},
        {Diagnostics::sessionEndingUnfinished(), event(Category::session, Level::error, "session endings still running at quit")},
        {Diagnostics::sessionLeftOutByChange("6F9619FF-8B86-D011-B42D-00CF4FC964FF"),
         event(Category::session, Level::error, "closed a session a pane-tree change left out",
               "6F9619FF-8B86-D011-B42D-00CF4FC964FF")},
        {Diagnostics::firstSessionPlain("claude"),
         event(Category::session, Level::notice, "first session is a plain terminal: the login shell finds no claude")},
        {Diagnostics::rendererFallback(false, "no device"),
         event(Category::session, Level::error, "no metal renderer, drawing with coregraphics", "no device")},
        {Diagnostics::rendererFallback(true, "lost"),
         event(Category::session, Level::error, "no metal renderer after a close, drawing with coregraphics", "lost")},
        {Diagnostics::resourceMissing("mark-white.svg", Category::state, "/usr/share/lumvane"),
         event(Category::state, Level::error, "mark-white.svg is not in the bundle", "/usr/share/lumvane")},
        {Diagnostics::resourceMissing("session mark", Category::session, std::nullopt),
         event(Category::session, Level::error, "session mark is not in the bundle")},
        {Diagnostics::stateSetAside("/home/a/.local/share/Lumvane/sessions.json",
                                    "/home/a/.local/share/Lumvane/sessions-broken.json"),
         event(Category::state, Level::notice, "moved an unreadable sessions.json aside",
               "/home/a/.local/share/Lumvane/sessions.json \u2192 /home/a/.local/share/Lumvane/sessions-broken.json")},
        {Diagnostics::stateNotSetAside("/s/Lumvane/projects.json"),
         event(Category::state, Level::error, "could not move an unreadable projects.json aside",
               "/s/Lumvane/projects.json")},
        {Diagnostics::stateNotSetAside("settings.json"),
         event(Category::state, Level::error, "could not move an unreadable settings.json aside", "settings.json")},
        {Diagnostics::updateFound("1.4.2"), event(Category::update, Level::notice, "update found: 1.4.2")},
        {Diagnostics::updateNotFound(), event(Category::update, Level::notice, "no update found")},
        {Diagnostics::updaterNotMade("the install prefix cannot be written"),
         event(Category::update, Level::notice, "no updater: the install prefix cannot be written")},
        {Diagnostics::updateAborted("g-io-error-quark", -14),
         event(Category::update, Level::error, "update aborted: g-io-error-quark -14")},
        {Diagnostics::reopenHeard("com.apple.dock", "Dock", ReopenSender::dock),
         event(Category::notification, Level::notice, "reopen from the dock: main window back", "com.apple.dock (Dock)")},
        {Diagnostics::reopenHeard(std::nullopt, "usernoted", ReopenSender::notifications),
         event(Category::notification, Level::notice, "reopen from notifications: left to the click",
               "no bundle (usernoted)")},
        {Diagnostics::reopenHeard(std::nullopt, std::nullopt, ReopenSender::other),
         event(Category::notification, Level::notice, "reopen from another sender: main window back",
               "no bundle (no process)")},
        {Diagnostics::notificationsAuthorized(true), event(Category::notification, Level::notice, "notifications granted")},
        {Diagnostics::notificationsAuthorized(false), event(Category::notification, Level::notice, "notifications denied")},
        {Diagnostics::notificationsFailed("g-dbus-error-quark", 16),
         event(Category::notification, Level::error, "notification authorization failed: g-dbus-error-quark 16")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.text);
        EXPECT_EQ(c.built, c.expected);
    }
}

TEST(DiagnosticsTests, SessionLogLogsOneEndAfterASuccessfulStartOnly) {
    // One log follows a session through its calls: began opens it when the start succeeded, and
    // the first exited or ended closes it again. The same log is reused below for several kinds in
    // turn, which works because each ending leaves it closed.
    Diagnostics::SessionLog log;
    EXPECT_EQ(log.exited(SessionKind::claude, 0), std::nullopt) << "no end before a start";
    EXPECT_EQ(log.ended(SessionKind::claude, Ending::closed, true), std::nullopt);

    // A failed start is logged as an error but does not open the log, so the exit that follows
    // gives nothing.
    EXPECT_EQ(log.began(SessionKind::claude, false), Diagnostics::sessionStartFailed(SessionKind::claude));
    EXPECT_FALSE(log.open);
    EXPECT_EQ(log.exited(SessionKind::claude, 0), std::nullopt) << "a failed start never logs an end";

    EXPECT_EQ(log.began(SessionKind::fx, true), Diagnostics::sessionStarted(SessionKind::fx));
    EXPECT_TRUE(log.open);
    // An exit nobody asked for is put down as by itself and keeps its wait status, here signal 9.
    EXPECT_EQ(log.exited(SessionKind::fx, 9), Diagnostics::sessionEnded(SessionKind::fx, Ending::byItself, 9));
    EXPECT_EQ(log.ended(SessionKind::fx, Ending::closed, true), std::nullopt) << "ended after exited";

    (void)log.began(SessionKind::terminal, true);
    // The last argument says whether the program was still running. If so, the ending asked for is
    // logged, without a wait status because none is known yet.
    EXPECT_EQ(log.ended(SessionKind::terminal, Ending::stopped, true),
              Diagnostics::sessionEnded(SessionKind::terminal, Ending::stopped, std::nullopt));
    // The status arrives after the end was logged and is dropped, since a second line would count
    // one session twice.
    EXPECT_EQ(log.exited(SessionKind::terminal, 0), std::nullopt) << "exited after ended";

    (void)log.began(SessionKind::codex, true);
    EXPECT_EQ(log.ended(SessionKind::codex, Ending::quit, false),
              Diagnostics::sessionEnded(SessionKind::codex, Ending::byItself, std::nullopt))
        << "a program no longer running ended by itself whatever was asked";
}

TEST(DiagnosticsTests, AuthorizationLogLogsOnlyAChangedAnswer) {
    Diagnostics::AuthorizationLog log;
    // Nothing has been told yet, so the first answer counts as a change whichever it is.
    EXPECT_EQ(log.answered(true), Diagnostics::notificationsAuthorized(true));
    EXPECT_EQ(log.answered(true), std::nullopt);
    EXPECT_EQ(log.answered(false), Diagnostics::notificationsAuthorized(false));
    EXPECT_EQ(log.told, false);
    // Only the latest answer is compared, so granting again after a denial is logged again.
    EXPECT_EQ(log.answered(true), Diagnostics::notificationsAuthorized(true));
}

TEST(DiagnosticsTests, PrivateDetailIsHiddenUnlessAskedFor) {
    const Event withDetail = Diagnostics::stateNotSetAside("/home/a/sessions.json");
    const Event withoutDetail = Diagnostics::updateNotFound();
    // The marker shows that a detail exists without giving it away.
    EXPECT_EQ(Diagnostics::message(withDetail, false), "could not move an unreadable sessions.json aside: <private>");
    EXPECT_EQ(Diagnostics::message(withDetail, true),
              "could not move an unreadable sessions.json aside: /home/a/sessions.json");
    EXPECT_EQ(Diagnostics::message(withoutDetail, false), "no update found");
    EXPECT_EQ(Diagnostics::message(withoutDetail, true), "no update found") << "never an empty detail";
    // An empty detail still counts as one: the colon and space are written with nothing after
    // them.
    EXPECT_EQ(Diagnostics::message(event(Category::state, Level::notice, "t", ""), true), "t: ");

    struct Case { const char* value; bool shows; };
    // Only the exact value "1" reveals details. An unset variable, "true" and even "1 " with a
    // trailing space keep them hidden, so a mistyped setting errs towards privacy.
    const Case cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"true", false}, {"1 ", false}, {"1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
        EXPECT_EQ(Diagnostics::showsPrivate(c.value), c.shows);
    }
}

TEST(DiagnosticsTests, FallbackLineIsOneLineWithCategoryAndLevel) {
    // The line is made of subsystem, category, level and message, and it ends with its own line
    // break.
    EXPECT_EQ(Diagnostics::fallbackLine(Diagnostics::stateNotSetAside("/a/b.json"), false),
              "app.lumvane.Lumvane state error: could not move an unreadable b.json aside: <private>\n");
    // A line break or escape in a file name must not split the line or reach a terminal, so each
    // becomes a question mark, and the byte 0xFF, which is not valid UTF-8, becomes U+FFFD. The
    // public text is treated like the detail, as it contains the file name too. In the literal, \?
    // is just a question mark.
    EXPECT_EQ(Diagnostics::fallbackLine(Diagnostics::stateSetAside("/a/x\n\x1b[31my.json", "/a/\xff.json"), true),
              "app.lumvane.Lumvane state notice: moved an unreadable x?\?[31my.json aside: "
              "/a/x?\?[31my.json \u2192 /a/\uFFFD.json\n");
    // U+009B and U+0085 take two bytes each in UTF-8 but become one question mark each. U+00A0
    // lies just past the C1 range and stays, so the check has to look at characters rather than
    // bytes.
    EXPECT_EQ(Diagnostics::fallbackLine(Diagnostics::stateNotSetAside("/a/\u009b31m\u0085\u00a0\u00e9.json"), true),
              "app.lumvane.Lumvane state error: could not move an unreadable ?31m?\u00a0\u00e9.json aside: "
              "/a/?31m?\u00a0\u00e9.json\n")
        << "C1 controls go as well, the text around them stays";
}

// Without a journal the event must still show up, as exactly one line on stderr.
TEST(DiagnosticsTests, RecordWritesToTheJournalOrOneStderrLine) {
    // An event with a detail is needed, as without one both passes would expect the same line.
    const Event recorded = Diagnostics::stateSetAside("/tmp/s/settings.json", "/tmp/s/settings-broken.json");
    for (const bool shows : {false, true}) {
        SCOPED_TRACE(shows);
        // The variable changes between the two calls, so record has to read it anew each time; a
        // value kept from the first pass would still hide the detail in the second.
        if (shows) ::setenv("LUMVANE_LOG_PRIVATE", "1", 1);
        else ::unsetenv("LUMVANE_LOG_PRIVATE");
        ::testing::internal::CaptureStderr();
        Diagnostics::record(recorded);
        const std::string written = ::testing::internal::GetCapturedStderr();
        // An empty stderr is accepted only where the journal's socket exists. The journal itself
        // is not read back, so the wording is checked only on the stderr path.
        if (written.empty()) {
            EXPECT_EQ(::access("/run/systemd/journal/socket", F_OK), 0) << "nothing on stderr, and no journal";
        } else {
            EXPECT_EQ(written, Diagnostics::fallbackLine(recorded, shows));
        }
    }
    ::unsetenv("LUMVANE_LOG_PRIVATE");
}

// Recording must never end the program, not even when stderr is a pipe nobody reads any more.
TEST(DiagnosticsTests, RecordSurvivesAStderrWhoseReaderIsGone) {
    if (::access("/run/systemd/journal/socket", F_OK) == 0) GTEST_SKIP() << "events go to the journal here";
    // The child's exit codes, through which it tells the parent what it found. survived is 0, and
    // checks made in the child could not reach the parent's test result directly.
    enum Outcome { survived, signalLeftPending, maskChanged, noPipe };
    // A child process takes the risk: a SIGPIPE with its default action would end the whole test
    // run, and replacing stderr would spoil the output of later tests.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int ends[2];
        // Stderr becomes the writing end, and the reading end is closed next. With no reader left,
        // a write raises SIGPIPE instead of filling the pipe. _exit leaves at once, without
        // running exit handlers or flushing buffers inherited from the parent.
        if (::pipe(ends) != 0 || ::dup2(ends[1], STDERR_FILENO) < 0) ::_exit(noPipe);
        ::close(ends[0]);
        // Passing a null set to pthread_sigmask only reads the mask, here once before recording
        // and once after.
        sigset_t before;
        ::pthread_sigmask(SIG_SETMASK, nullptr, &before);
        Diagnostics::record(Diagnostics::updateNotFound());
        sigset_t after;
        sigset_t pending;
        ::pthread_sigmask(SIG_SETMASK, nullptr, &after);
        ::sigpending(&pending);
        // If SIGPIPE is held back during the write, it also has to be taken off again: left
        // pending, it would strike as soon as the signal was unblocked.
        if (sigismember(&pending, SIGPIPE) == 1) ::_exit(signalLeftPending);
        // Only the entry for SIGPIPE is compared. A mask left changed would alter how the calling
        // thread meets broken pipes from then on.
        if (sigismember(&after, SIGPIPE) != sigismember(&before, SIGPIPE)) ::_exit(maskChanged);
        ::_exit(survived);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Asked first so that a death by signal is reported with its number. WEXITSTATUS below has a
    // meaning only once WIFEXITED has held.
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), survived);
}

} // namespace
} // namespace lumvane
