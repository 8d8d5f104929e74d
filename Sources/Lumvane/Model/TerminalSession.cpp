/*
 * Runs one session's program in a terminal view and turns what the view reports into session
 * state, log events and callbacks to the owner. The constructor connects the view's handlers;
 * start checks the shell and folder, launches, and records the new process in tenure_, which later
 * supplies the process root and pid to the other methods. Output then flows from the view through
 * the handlers into session, and callbacks such as onTitle or onStatus fire from there. The
 * hearsStatus_ and readsTitle_ flags open at the end of start and close in end, so reports outside
 * that span are ignored.
 */
#include "Lumvane/Model/TerminalSession.h"

#include <thread>
#include <utility>

#include "Lumvane/Model/ClickedLink.h"
#include "Lumvane/Shell/OnMainLoop.h"
#include "LumvaneCore/Foundation/StandardPath.h"
#include "LumvaneCore/Processes/ProcessTable.h"
#include "LumvaneCore/Processes/SweepAhead.h"
#include "LumvaneCore/ProgramOutput/TerminalLink.h"
#include "LumvaneCore/ProgramOutput/VorelSessionVariable.h"
#include "LumvaneCore/Sessions/LaunchDirectory.h"
#include "LumvaneCore/Sessions/SessionLaunch.h"
#include "LumvaneCore/Sessions/ShellCheck.h"

namespace lumvane {

namespace {

// How often, 2 ms apart, a new shell is asked whether it leads its own process session yet.
constexpr int leadershipAsks = 250;

// Only set, error and pause carry the percentage: a set report with 40 gives the normal look at
// 40, while an indeterminate one drops its number. Remove gives a default TerminalProgress, as
// does a state outside the enumerators.
TerminalProgress shown(const ProgramNotice::Progress& progress) {
    using State = ProgramNotice::ProgressState;
    using Look = TerminalProgress::Look;
    const std::optional<int> percent = progress.value ? std::optional<int>(*progress.value) : std::nullopt;
    switch (progress.state) {
    case State::remove:
        return {};
    case State::set:
        return {Look::normal, percent};
    case State::error:
        return {Look::error, percent};
    case State::indeterminate:
        return {Look::busy, std::nullopt};
    case State::pause:
        return {Look::paused, percent};
    }
    return {};
}

// The value of name in a "name=value" environment; none when absent.
std::optional<std::string> variable(const std::vector<std::string>& environment, std::string_view name) {
    // The size test comes first, so the index of the equals sign stays in range. "SHELLX=a" does
    // not match SHELL, and "SHELL=" yields an empty string rather than none, which callers test
    // separately. With duplicates the first entry wins.
    for (const auto& entry : environment)
        if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
            return entry.substr(name.size() + 1);
    return std::nullopt;
}

// A shell that cannot run gives way to the account's shell, else the fallback, and the terminal
// says so in one line.
std::vector<std::string> insteadOf(const std::string& shell, const std::string& why,
                                   std::vector<std::string> environment, std::string& notices) {
    // The account's shell is passed over when it is the very shell that failed or when its own
    // check refuses it; otherwise the replacement could fail in the same way.
    const auto account = SessionLaunch::accountShell();
    const std::string replacement = account && *account != shell && !ShellCheck::refusal(*account)
                                        ? *account
                                        : std::string(SessionLaunch::fallbackShell);
    notices += "Lumvane could not run the shell " + shell + " (" + why + "); " + replacement + " runs instead.\r\n";
    // Every old SHELL entry goes before the new one is added. As lookups here return the first
    // match, a leftover entry would hide the replacement.
    std::erase_if(environment, [](const std::string& entry) { return entry.starts_with("SHELL="); });
    environment.push_back("SHELL=" + replacement);
    return environment;
}

// A SHELL whose file shows that it cannot run counts as unset.
std::vector<std::string> withUsableShell(const std::vector<std::string>& inheriting, std::string& notices) {
    // An unset or empty SHELL passes through unchanged and without a notice; start hands the
    // account's shell to SessionLaunch separately.
    const auto shell = variable(inheriting, "SHELL");
    if (!shell || shell->empty())
        return inheriting;
    const auto why = ShellCheck::refusal(*shell);
    return why ? insteadOf(*shell, *why, inheriting, notices) : inheriting;
}

// A plain terminal whose folder cannot be entered (a missing home, a removed folder) starts in
// home, else in "/", and the terminal says so in one line.
std::string enterableFolder(const std::string& folder, const std::string& home, std::string& notices) {
    if (LaunchDirectory::isEnterable(folder))
        return folder;
    // For a removed "/work/old" and an enterable "/home/u" this picks "/home/u"; with both closed
    // it is "/", which is not checked itself.
    const std::string fallback = LaunchDirectory::isEnterable(home) ? home : std::string("/");
    notices += "Lumvane could not enter " + folder + "; the shell starts in " + fallback + ".\r\n";
    return fallback;
}

} // namespace

// Wraps a member function as a handler with the same parameters that does nothing once the session
// is gone. Its return type is deduced, so the definition has to stand above install, which uses
// it.
template <typename... Arguments>
auto TerminalSession::guarded(const Self& self, void (TerminalSession::*handler)(Arguments...)) {
    return [self, handler](Arguments... arguments) {
        if (const auto held = self.lock())
            ((*held)->*handler)(arguments...);
    };
}

TerminalSession::TerminalSession(Session value, bool restored, Recording record)
    : session(std::move(value)), terminal_(TimestampedTerminalView::lumvane()), record_(std::move(record)) {
    // A restored session that was not stopped waits for its program until start clears this flag.
    awaitingStart = restored && !session.isStopped;
    install();
}

TerminalSession::~TerminalSession() = default;

// Every handler holds the session weakly: the view may outlive it.
void TerminalSession::install() {
    const Self self = self_;
    auto& view = *terminal_;
    view.onBytes = guarded(self, &TerminalSession::heardChunk);
    view.onFed = guarded(self, &TerminalSession::fedChunk);
    view.onOpenLink = guarded(self, &TerminalSession::openLink);
    view.onSizeChanged = guarded(self, &TerminalSession::sizeChanged);
    view.onTitle = guarded(self, &TerminalSession::titleSet);
    view.onProcessEnded = guarded(self, &TerminalSession::processEnded);
    view.addOscHandler(7501, guarded(self, &TerminalSession::status));
    // OSC 777 and OSC 9 have different payload forms, so each has its own parser, but both end in
    // notice. Neither sends a reply.
    view.addOscHandler(777, [self](std::string_view payload, const EscapeExtractor::Reply&) {
        if (const auto held = self.lock())
            (*held)->notice(ProgramNotice::osc777(payload));
    });
    view.addOscHandler(9, [self](std::string_view payload, const EscapeExtractor::Reply&) {
        if (const auto held = self.lock())
            (*held)->notice(ProgramNotice::osc9(payload));
    });
    view.addOscHandler(1337, [self](std::string_view payload, const EscapeExtractor::Reply&) {
        if (const auto held = self.lock())
            (*held)->userVariable(payload);
    });
    view.onReset = guarded(self, &TerminalSession::reset);
    view.onPromptMark = guarded(self, &TerminalSession::promptMark);
}

std::optional<int> TerminalSession::pty() const {
    const int descriptor = terminal_->childDescriptor();
    return descriptor >= 0 ? std::optional(descriptor) : std::nullopt;
}

std::string TerminalSession::projectsFolder() const { return StandardPath::homeFolder() + "/.claude/projects"; }

void TerminalSession::record(const std::optional<Diagnostics::Event>& event) const {
    if (event && record_)
        record_(*event);
}

void TerminalSession::start(const std::optional<std::string>& directory, const std::vector<std::string>& inheriting) {
    // A claude session resumes only when a transcript with its id is already in the projects
    // folder; otherwise it starts fresh.
    const bool resuming =
        session.kind == SessionKind::claude && ClaudeTranscript::find(session.id, projectsFolder()).has_value();
    awaitingStart = false;
    // HOME from the environment the shell will inherit takes precedence, and an empty value counts
    // as absent.
    const auto inheritedHome = variable(inheriting, "HOME");
    const std::string home = inheritedHome && !inheritedHome->empty() ? *inheritedHome : StandardPath::homeFolder();
    std::string notices;
    const auto environment = withUsableShell(inheriting, notices);
    const std::string picked = directory ? *directory : LaunchDirectory::pick(session, home);
    const std::string folder =
        session.kind == SessionKind::terminal ? enterableFolder(picked, home, notices) : picked;
    // Taken before the launch, because began later asks whether the new pid was free in these
    // numbers; a reading made after the launch could already contain the shell itself.
    const auto numbers = SweepAhead::forStarts().take();

    auto& view = *terminal_;
    if (!notices.empty())
        view.feed(notices);
    // Read right before the launch and again after it, so that began can compare the two. The pid
    // alone would not do, since the system can reuse a number.
    const PaneTenure::PtyReading before{view.shellPid(), view.startGeneration()};
    // A function because the launch may be built twice, the second time with another SHELL. Only a
    // plain terminal gives the view a folder to start in; for other kinds the folder goes to
    // SessionLaunch alone.
    const auto launchIn = [&](const std::vector<std::string>& withShell) {
        const SessionLaunch launch(session, folder, resuming, withShell, SessionLaunch::accountShell());
        return TerminalView::Launch{launch.executable, launch.arguments, launch.environment,
                                    session.kind == SessionKind::terminal ? std::optional(folder) : std::nullopt};
    };
    auto launch = launchIn(environment);
    auto refused = view.start(launch);
    // The engine execs the login shell itself: one that fails there ran nothing of its own, so
    // the usable shell may take its place.
    if (refused && view.execError() && launch.executable != SessionLaunch::fallbackShell) {
        // A fresh string, since notices has already been fed and reusing it would print its lines
        // twice. It is fed before the second start, so it stands above the new shell's output.
        std::string line;
        launch = launchIn(insteadOf(launch.executable, ShellCheck::execRefusal(*view.execError()), environment, line));
        view.feed(line);
        refused = view.start(launch);
    }
    // This is the refusal of the last attempt, so a successful retry prints nothing here.
    if (refused)
        view.feed("Lumvane could not start " + launch.executable + ": " + *refused + "\r\n");
    const PaneTenure::PtyReading after{view.shellPid(), view.startGeneration()};

    const bool started = tenure_.began(before, after, ProcessTable::identity,
                                       [&numbers](pid_t pid) { return ProcessTable::numberWasFree(pid, numbers); });
    record(log_.began(session.kind, started));
    if (tenure_.started && !tenure_.started->leads)
        settleLeadership();
    if (session.kind == SessionKind::claude) {
        readsTitle_ = true;
        readTitle();
    }
    hearsStatus_ = true;
}

// The poll blocks for up to half a second, so it runs on a thread of its own; its answer is
// applied on the main loop, to this session and the same process only.
void TerminalSession::settleLeadership() {
    // A copy, because the thread must not touch the session, which lives on the main loop and may
    // be gone before the poll ends.
    const ProcessIdentity identity = *tenure_.started;
    const Self self = self_;
    std::thread([identity, self] {
        const auto answer = ProcessTable::settled(identity, ProcessTable::session, ProcessTable::beat, leadershipAsks);
        if (!answer.leads)
            return;
        onMainLoop([self, answer] {
            if (const auto held = self.lock())
                (*held)->settledLeadership(answer);
        });
    }).detach();
}

void TerminalSession::settledLeadership(const ProcessIdentity& answer) { static_cast<void>(tenure_.settled(answer)); }

// The order matters: the log reads whether the program still runs before anything terminates it,
// and both flags close first, so output arriving during the shutdown raises no status or title.
std::optional<SessionRoot> TerminalSession::end(Diagnostics::Ending reason) {
    dismissFind();
    record(log_.ended(session.kind, reason, terminal_->isRunning()));
    readsTitle_ = false;
    hearsStatus_ = false;
    static_cast<void>(session.forgetGuestTitle());
    session.isWaiting = false;
    // The lambda holds the view itself and not this session.
    const auto view = terminal_;
    return tenure_.end([](const ProcessIdentity& identity) { return ProcessTable::settling(identity, ProcessTable::session); },
                       [view] { view->terminate(); });
}

void TerminalSession::readTitle() {
    if (!readsTitle_)
        return;
    // The search repeats on each call until a transcript turns up, as a new session may not have
    // written one yet; after that the found one is kept.
    if (!transcript_) {
        if (const auto found = ClaudeTranscript::find(session.id, projectsFolder()))
            transcript_.emplace(*found);
    }
    if (transcript_ && session.refreshTitle(*transcript_) && onTitle)
        onTitle();
}

// True only when a folder was read and the session reports keeping it; a session of another kind,
// or one without a running, recorded process, is never asked.
bool TerminalSession::readShellDirectory(const std::function<std::optional<std::string>(pid_t)>& reading) {
    if (session.kind != SessionKind::terminal || !terminal_->isRunning() || !tenure_.started)
        return false;
    const auto folder = reading(tenure_.started->pid);
    return folder && session.keepShellDirectory(*folder);
}

bool TerminalSession::hear(const ProgramStatus::Report& report, const std::optional<std::string>& rootApp) {
    return session.hear(report, rootApp, tenure_.root(), pty());
}

void TerminalSession::heardChunk(std::string_view chunk) {
    session.heardChunk(chunk, tenure_.root(), pty());
    // Must be read before the time is set on the next line, or onFirstByte would never fire.
    const bool first = !lastByteAt_;
    lastByteAt_ = Clock::now();
    if (first && onFirstByte)
        onFirstByte();
}

void TerminalSession::fedChunk() {
    session.fedChunk();
    invalidateFind(TerminalFind::Status::output);
}

void TerminalSession::sizeChanged(int, int) { invalidateFind(TerminalFind::Status::layout); }

void TerminalSession::invalidateFind(TerminalFind::Status status) const {
    if (const auto find = findController.lock())
        find->invalidate(status);
}

void TerminalSession::dismissFind() const {
    if (const auto find = findController.lock())
        find->dismiss(false);
}

// Reports go to the owner and a query is answered straight to the program; any other payload is
// dropped.
void TerminalSession::status(std::string_view payload, const EscapeExtractor::Reply& reply) {
    if (!hearsStatus_)
        return;
    const auto parsed = ProgramStatus::parse(payload);
    if (const auto* report = std::get_if<ProgramStatus::Report>(&parsed.value)) {
        if (onStatus)
            onStatus(*report);
    } else if (std::holds_alternative<ProgramStatus::Parsed::Query>(parsed.value)) {
        reply(ProgramStatus::reply);
    }
}

// Progress is shown whether or not hearsStatus_ is set; only notices depend on it.
void TerminalSession::notice(const ProgramNotice::Parsed& parsed) {
    if (const auto* progress = std::get_if<ProgramNotice::Progress>(&parsed.value))
        terminal_->showProgress(shown(*progress));
    else if (std::holds_alternative<ProgramNotice::Parsed::Notice>(parsed.value) && hearsStatus_ && onNotice)
        onNotice();
}

void TerminalSession::userVariable(std::string_view payload) {
    if (const auto reported = VorelSessionVariable::parse(payload))
        static_cast<void>(session.hear(*reported));
}

// The find is dismissed even when the session no longer hears status.
void TerminalSession::reset() {
    dismissFind();
    if (hearsStatus_ && onReset)
        onReset();
}

void TerminalSession::promptMark(char mark) {
    if (hearsStatus_ && mark == 'A' && onPromptBegan)
        onPromptBegan();
}

void TerminalSession::titleSet(const std::string& title) {
    if (session.hearTerminalTitle(title) && onTitle)
        onTitle();
}

// The program has exited; the tenure stays until the session is ended.
void TerminalSession::processEnded(std::optional<int> exitCode) {
    // When the view knows the ending status, that is logged; otherwise the log gets a plain ending
    // by itself. The exit code goes only to the callback.
    const auto status = terminal_->endingStatus();
    record(status ? log_.exited(session.kind, *status) : log_.ended(session.kind, Diagnostics::Ending::byItself, false));
    if (onExited)
        onExited(exitCode);
}

// Links are read against the folder the shell stands in now.
void TerminalSession::openLink(const std::string& text) {
    // Refreshes the folder that TerminalLink::base reads from the session on the next line. The
    // result is ignored: when the reading fails, the link is resolved with what the session
    // already holds.
    static_cast<void>(readShellDirectory());
    ClickedLink::open(text, TerminalLink::base(session));
}

} // namespace lumvane
