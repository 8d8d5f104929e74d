/*
 * Turns things that happen in the program into log events and writes them to the systemd journal,
 * or to stderr when the journal does not take them. The builders put public words in an event's
 * text and paths, ids or error descriptions in its detail; record or recordUnder then joins the
 * two, with the detail shown or masked. SessionLog and AuthorizationLog hold the small state
 * needed to suppress repeats and can return no event, so a caller has to check for one before
 * recording.
 */
#include "LumvaneCore/State/Diagnostics.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include <pthread.h>
#include <sys/stat.h>
#include <systemd/sd-journal.h>
#include <unistd.h>

#include "LumvaneCore/Foundation/RawValue.h"
#include "LumvaneCore/Foundation/Utf8.h"

namespace lumvane {

namespace {

constexpr std::string_view privateMark = "<private>";

// Number texts made by std::to_string in a call live until the call's full expression ends, so the
// views of them are still valid while they are copied here.
std::string joined(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces) text += piece;
    return text;
}

// The result is a view into the argument, so the path must outlive it. "/a/b/" gives "b", a name
// without a slash comes back whole, and an empty path stays empty.
std::string_view lastPathComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    // Without this test the root would be cut after its slash and give an empty name.
    if (path == "/") return path;
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view senderWords(ReopenSender sender) {
    switch (sender) {
    case ReopenSender::dock: return "the dock";
    case ReopenSender::notifications: return "notifications";
    case ReopenSender::other: return "another sender";
    }
    return {};
}

std::string_view levelWord(Diagnostics::Level level) {
    return level == Diagnostics::Level::error ? "error" : "notice";
}

// Terminals act on the C1 controls U+0080 to U+009F as they do on C0 ones (U+009B opens a
// control sequence), so both go, not just the bytes below 0x20.
std::string withoutControlCharacters(std::string_view text) {
    // The test runs on code points because the bytes 0x80 to 0x9F also occur inside ordinary UTF-8
    // characters: "À" is C3 80, and a byte test would damage it.
    std::u32string codePoints = Utf8::decode(text);
    for (char32_t& codePoint : codePoints) {
        // The upper range starts at 0x7F so that DEL goes too. One character replaces one, so "a",
        // a newline and "b" become "a?b".
        if (codePoint < 0x20 || (codePoint >= 0x7f && codePoint <= 0x9f)) codePoint = U'?';
    }
    return Utf8::encode(codePoints);
}

// sd_journal_send reports success when journald is not running at all, so the socket is asked
// for directly: without it the line goes to stderr instead of nowhere.
bool journalIsListening() {
    struct stat status {};
    return ::stat("/run/systemd/journal/socket", &status) == 0 && S_ISSOCK(status.st_mode);
}

// False tells recordUnder that it must write the stderr line itself, whether the socket is missing
// or the send failed.
bool sentToJournal(std::string_view categoryName, const Diagnostics::Event& event, const std::string& text) {
    if (!journalIsListening()) return false;
    // The %s fields below need terminated C strings, which a string_view does not promise, hence
    // the copies.
    const std::string identifier(Diagnostics::subsystem);
    const std::string category(categoryName);
    // The values go in as arguments and not as part of the format, so a percent sign in a path is
    // written as it stands. The null pointer ends the field list.
    return sd_journal_send("SYSLOG_IDENTIFIER=%s", identifier.c_str(), "LUMVANE_CATEGORY=%s", category.c_str(),
                           "PRIORITY=%d", Diagnostics::priority(event.level), "MESSAGE=%s", text.c_str(),
                           nullptr) >= 0;
}

// Writes the whole line with one call where possible, so lines from two threads do not interleave.
// Whatever stderr is, writing to it must not end the program: with SIGPIPE blocked for this thread
// a reader that went away gives EPIPE instead of the signal, and the signal that write left pending
// is taken back before the old mask returns.
void writeToStandardError(std::string_view line) {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previousMask;
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previousMask);
    // A SIGPIPE already pending while it was blocked belongs to someone else and stays.
    sigset_t pending;
    // The order of the tests matters: pending is filled by sigpending, so it is read after that
    // call has succeeded.
    const bool pendingBefore = sigismember(&previousMask, SIGPIPE) == 1 && ::sigpending(&pending) == 0 &&
                               sigismember(&pending, SIGPIPE) == 1;
    bool brokenPipe = false;
    // A write may take part of the line: if 60 of 100 bytes go out, the next round sends the
    // remaining 40. An interrupted call is repeated with the same bytes.
    while (!line.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
        if (written < 0 && errno == EINTR) continue;
        // A result of zero ends the loop as an error does, since trying again could spin forever.
        // The rest of the line is dropped.
        if (written <= 0) {
            brokenPipe = written < 0 && errno == EPIPE;
            break;
        }
        line.remove_prefix(static_cast<std::size_t>(written));
    }
    // The signal is taken back when this write raised it and none was waiting before, or another
    // part's pending SIGPIPE would be swallowed.
    if (brokenPipe && !pendingBefore) {
        const timespec noWait{0, 0};
        // The zero timeout makes this a poll: with no signal pending it fails at once with EAGAIN
        // and the loop ends.
        while (::sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
}

} // namespace

// These words are written to the journal as LUMVANE_CATEGORY and are also what category() reads
// back, so changing one changes both.
std::string_view rawValue(Diagnostics::Category category) {
    switch (category) {
    case Diagnostics::Category::session: return "session";
    case Diagnostics::Category::update: return "update";
    case Diagnostics::Category::state: return "state";
    case Diagnostics::Category::notification: return "notification";
    }
    return {};
}

std::string_view rawValue(Diagnostics::Ending ending) {
    switch (ending) {
    case Diagnostics::Ending::byItself: return "by itself";
    case Diagnostics::Ending::stopped: return "stopped";
    case Diagnostics::Ending::closed: return "closed";
    case Diagnostics::Ending::quit: return "quit";
    }
    return {};
}

// The candidates come from allCategories, so a new case must be added to that array as well as to
// the switch above.
std::optional<Diagnostics::Category> Diagnostics::category(std::string_view raw) {
    return caseWithRawValue(allCategories, raw);
}

std::optional<Diagnostics::Ending> Diagnostics::ending(std::string_view raw) {
    return caseWithRawValue(allEndings, raw);
}

// A failed start leaves the log closed, so a later exited or ended call for that session returns
// no event.
Diagnostics::Event Diagnostics::SessionLog::began(SessionKind kind, bool started) {
    open = started;
    return started ? sessionStarted(kind) : sessionStartFailed(kind);
}

// Whichever of exited and ended comes first closes the log and gets the line; the other then finds
// it closed and returns nothing.
std::optional<Diagnostics::Event> Diagnostics::SessionLog::exited(SessionKind kind, std::int32_t status) {
    if (!open) return std::nullopt;
    open = false;
    return sessionEnded(kind, Ending::byItself, status);
}

// With running false the given ending is overruled: closing a session whose program is already
// gone logs "session ended by itself". No wait status is known on this path, so the line carries
// none.
std::optional<Diagnostics::Event> Diagnostics::SessionLog::ended(SessionKind kind, Ending ending, bool running) {
    if (!open) return std::nullopt;
    open = false;
    return sessionEnded(kind, running ? ending : Ending::byItself, std::nullopt);
}

// An empty told differs from both answers, so the first one is logged even when it is a denial.
// The answers true, true, false give two events.
std::optional<Diagnostics::Event> Diagnostics::AuthorizationLog::answered(bool granted) {
    if (told == granted) return std::nullopt;
    told = granted;
    return notificationsAuthorized(granted);
}

void Diagnostics::record(const Event& event) { recordUnder(rawValue(event.category), event); }

// The environment is read for each event, and the one result governs both the journal message and
// the stderr line.
void Diagnostics::recordUnder(std::string_view category, const Event& event) {
    const bool shown = showsPrivate(std::getenv("LUMVANE_LOG_PRIVATE"));
    if (!sentToJournal(category, event, message(event, shown)))
        writeToStandardError(fallbackLine(category, event, shown));
}

// An event without a detail gives its bare text. A detail that is present but empty still adds the
// colon.
std::string Diagnostics::message(const Event& event, bool showsPrivate) {
    if (!event.detail) return event.text;
    return joined({event.text, ": ", showsPrivate ? std::string_view(*event.detail) : privateMark});
}

std::string Diagnostics::fallbackLine(const Event& event, bool showsPrivate) {
    return fallbackLine(rawValue(event.category), event, showsPrivate);
}

// A failed write of settings.json reads "app.lumvane.Lumvane state error: could not write
// settings.json: " and then the reason and the detail. The closing newline is added after the
// control characters are replaced, or it would become a question mark too.
std::string Diagnostics::fallbackLine(std::string_view category, const Event& event, bool showsPrivate) {
    return joined({subsystem, " ", category, " ", levelWord(event.level), ": ",
                   withoutControlCharacters(message(event, showsPrivate)), "\n"});
}

// The event carries the session category because the enumeration has no case for quit, so passing
// it to record would file it under "session".
Diagnostics::Event Diagnostics::quitAnswered(bool yes, std::string_view by) {
    return {Category::session, Level::notice, joined({"LMVN-426: quit answered ", yes ? "true" : "false", " by ", by}),
            std::nullopt};
}

// Just the exact text "1" counts; "true", "0" and the empty text do not. The null test comes first
// because a string_view must not be built from a null pointer.
bool Diagnostics::showsPrivate(const char* environmentValue) {
    return environmentValue != nullptr && std::string_view(environmentValue) == "1";
}

int Diagnostics::priority(Level level) { return level == Level::error ? 3 : 5; }

// Takes the packed wait status apart: 256 gives ", exit status 1", 9 gives ", signal 9", and 139,
// which is 128 + 11, gives ", signal 11, core dumped".
std::string Diagnostics::describe(std::optional<std::int32_t> status) {
    if (!status) return {};
    // The bits are handled unsigned so that the shift below does not carry a sign along.
    const auto bits = static_cast<std::uint32_t>(*status);
    const std::uint32_t signal = bits & 0x7fu;
    if (signal != 0) {
        return joined({", signal ", std::to_string(signal), (bits & 0x80u) != 0 ? ", core dumped" : ""});
    }
    // The exit code sits in the second byte, so 768 shifted by eight gives 3.
    return ", exit status " + std::to_string((bits >> 8) & 0xffu);
}

Diagnostics::Event Diagnostics::sessionStarted(SessionKind kind) {
    return {Category::session, Level::notice, joined({"session started: ", rawValue(kind)}), std::nullopt};
}

Diagnostics::Event Diagnostics::sessionStartFailed(SessionKind kind) {
    return {Category::session, Level::error, joined({"session did not start: ", rawValue(kind)}), std::nullopt};
}

// describe brings its own leading comma or nothing at all, so the text needs no separate case for
// a missing status.
Diagnostics::Event Diagnostics::sessionEnded(SessionKind kind, Ending ending, std::optional<std::int32_t> status) {
    return {Category::session, Level::notice,
            joined({"session ended ", rawValue(ending), ": ", rawValue(kind), describe(status)}), std::nullopt};
}

Diagnostics::Event Diagnostics::sessionProcessesOutlived(std::size_t count) {
    return {Category::session, Level::error,
            joined({"processes of an ended session are still running: ", std::to_string(count)}), std::nullopt};
}

Diagnostics::Event Diagnostics::sessionEndingUnfinished() {
    return {Category::session, Level::error, "session endings still running at quit", std::nullopt};
}

// The id goes into the detail and is therefore masked by default.
Diagnostics::Event Diagnostics::sessionLeftOutByChange(std::string_view session) {
    return {Category::session, Level::error, "closed a session a pane-tree change left out", std::string(session)};
}

Diagnostics::Event Diagnostics::firstSessionPlain(std::string_view missingProgram) {
    return {Category::session, Level::notice,
            joined({"first session is a plain terminal: the login shell finds no ", missingProgram}), std::nullopt};
}

// The error description is kept private while the fallback itself is public. With afterClose set
// the text reads "no metal renderer after a close, drawing with coregraphics".
Diagnostics::Event Diagnostics::rendererFallback(bool afterClose, std::string_view errorDescription) {
    return {Category::session, Level::error,
            joined({"no metal renderer", afterClose ? " after a close" : "", ", drawing with coregraphics"}),
            std::string(errorDescription)};
}

// The caller names the category, so a missing resource is logged under the area that needed it.
Diagnostics::Event Diagnostics::resourceMissing(std::string_view name, Category category,
                                                std::optional<std::string> detail) {
    return {category, Level::error, joined({name, " is not in the bundle"}), std::move(detail)};
}

// The public text names just the last path component, while both full paths go into the private
// detail.
Diagnostics::Event Diagnostics::stateSetAside(std::string_view oldPath, std::string_view newPath) {
    return {Category::state, Level::notice, joined({"moved an unreadable ", lastPathComponent(oldPath), " aside"}),
            joined({oldPath, " \u2192 ", newPath})};
}

Diagnostics::Event Diagnostics::sessionProjectMade(std::string_view folder) {
    return {Category::state, Level::notice, "kept a stored session under a new project", std::string(folder)};
}

Diagnostics::Event Diagnostics::stateNotSetAside(std::string_view path) {
    return {Category::state, Level::error,
            joined({"could not move an unreadable ", lastPathComponent(path), " aside"}), std::string(path)};
}

// The reason becomes public text, so it must not contain a path; the full path belongs in the
// detail.
Diagnostics::Event Diagnostics::stateNotWritten(std::string_view path, std::string_view reason) {
    return {Category::state, Level::error, joined({"could not write ", lastPathComponent(path), ": ", reason}),
            std::string(path)};
}

// This event exists because the folder is not UTF-8, so its bytes go through Utf8::repaired before
// they become the detail.
Diagnostics::Event Diagnostics::stateEntryLeftOut(std::string_view path, std::string_view folder) {
    return {Category::state, Level::error,
            joined({"left a folder that is not utf-8 out of ", lastPathComponent(path)}), Utf8::repaired(folder)};
}

Diagnostics::Event Diagnostics::updateFound(std::string_view version) {
    return {Category::update, Level::notice, joined({"update found: ", version}), std::nullopt};
}

Diagnostics::Event Diagnostics::updateNotFound() {
    return {Category::update, Level::notice, "no update found", std::nullopt};
}

// Domain and code are enough to look an error up, and they leave out its message, which could name
// a path.
Diagnostics::Event Diagnostics::updateAborted(std::string_view errorDomain, std::int64_t errorCode) {
    return {Category::update, Level::error,
            joined({"update aborted: ", errorDomain, " ", std::to_string(errorCode)}), std::nullopt};
}

Diagnostics::Event Diagnostics::updaterNotMade(std::string_view reason) {
    return {Category::update, Level::notice, joined({"no updater: ", reason}), std::nullopt};
}

// The outcome is asked of bringsTheMainWindowBack, so the line follows the same rule as that
// function. Missing names are filled in, and with both absent the private detail reads "no bundle
// (no process)".
Diagnostics::Event Diagnostics::reopenHeard(std::optional<std::string_view> bundleIdentifier,
                                            std::optional<std::string_view> processName, ReopenSender sender) {
    const std::string_view outcome = bringsTheMainWindowBack(sender) ? "main window back" : "left to the click";
    return {Category::notification, Level::notice, joined({"reopen from ", senderWords(sender), ": ", outcome}),
            joined({bundleIdentifier.value_or("no bundle"), " (", processName.value_or("no process"), ")"})};
}

// A denial is an answer and not a failure, so both results are notices; notificationsFailed covers
// the errors.
Diagnostics::Event Diagnostics::notificationsAuthorized(bool granted) {
    return {Category::notification, Level::notice, granted ? "notifications granted" : "notifications denied",
            std::nullopt};
}

Diagnostics::Event Diagnostics::notificationsFailed(std::string_view errorDomain, std::int64_t errorCode) {
    return {Category::notification, Level::error,
            joined({"notification authorization failed: ", errorDomain, " ", std::to_string(errorCode)}),
            std::nullopt};
}

} // namespace lumvane
