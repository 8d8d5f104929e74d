/*
 * Gathers what is heard and read about one session and works out its row title from the stored
 * facts on request. Most decisions turn on who holds the terminal: a title from the session's own
 * process is kept as the program title, while one from another process group is a guest title that
 * goes when that group leaves the front. The methods that return a bool report whether something
 * the caller may show or save has changed, so an unchanged fact causes no further work.
 */
#include "LumvaneCore/Sessions/Session.h"

#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/Processes/ProgramTable.h"
#include "LumvaneCore/ProgramOutput/TerminalTitle.h"

namespace lumvane {

namespace {

bool writesProgramTitles(SessionKind kind) {
    return kind == SessionKind::terminal || kind == SessionKind::codex || kind == SessionKind::fx;
}

// None stays none, and cleaning may itself give none, so callers must handle a text that vanishes.
std::optional<std::string> cleaned(const std::optional<std::string>& text) {
    return text ? TerminalTitle::clean(*text) : std::nullopt;
}

// Who holds the pseudo-terminal now. The root's pid is the session's own process group, since
// the started process leads its own group.
struct InFront {
    std::optional<pid_t> group;
    bool own = false;   // the session's own process
    bool guest = false; // another process group, while the root is known
};

// Own and guest are both false when the root or the foreground group is unknown, so !own does not
// mean guest. With a root pid of 500, group 500 is own and group 612 is a guest.
InFront inFront(const std::optional<SessionRoot>& root, std::optional<int> pty, const Session::Asking& asking) {
    InFront now;
    now.group = pty ? asking(*pty) : std::nullopt;
    if (root && now.group) {
        now.own = *now.group == root->started.pid;
        now.guest = !now.own;
    }
    return now;
}

template <typename T>
bool clear(std::optional<T>& value) {
    const bool wasSet = value.has_value();
    value.reset();
    return wasSet;
}

template <typename T>
bool replace(std::optional<T>& value, const std::optional<T>& with) {
    if (value == with)
        return false;
    value = with;
    return true;
}

} // namespace

const Session::RowNaming Session::RowNaming::shipped{true, true};
const Session::RowNaming Session::RowNaming::all{true, true};
const Session::RowNaming Session::RowNaming::none{false, false};

Session::Session(Uuid id, SessionKind kind, std::string directory, std::optional<std::string> title, bool stopped,
                 std::optional<std::string> vorelSession, std::optional<std::string> programTitle,
                 std::optional<std::string> shellDirectory, std::optional<std::string> givenName)
    : id(id),
      kind(kind),
      directory(std::move(directory)),
      title(title ? std::move(*title) : std::string(initialTitle(kind))),
      isStopped(stopped),
      givenName(cleaned(givenName)) {
    // The parameters hide the fields of the same names here, so this-> is needed to reach the
    // fields. A fact that does not fit the kind is dropped without an error.
    if (kind == SessionKind::vorel && vorelSession && VorelSessionVariable::isValid(*vorelSession))
        this->vorelSession = std::move(vorelSession);
    if (writesProgramTitles(kind))
        this->programTitle = cleaned(programTitle);
    if (kind == SessionKind::terminal)
        this->shellDirectory = std::move(shellDirectory);
}

std::string Session::idText() const { return id.shownText(); }

// A claude session uses its own id for this. A vorel session has one only after a valid id was
// given or one was heard, and loses it again when hear clears it.
std::optional<std::string> Session::copyableID() const {
    if (kind == SessionKind::claude)
        return idText();
    if (kind == SessionKind::vorel)
        return vorelSession;
    return std::nullopt;
}

// A name that cleans to none removes the given name, and the row goes back to its automatic title.
bool Session::rename(std::string_view name) { return replace(givenName, TerminalTitle::clean(name)); }

std::string Session::rowTitle(std::string_view project, const PromptTitle& on, const RowNaming& naming) const {
    return givenName ? *givenName : automaticTitle(project, on, naming);
}

std::string Session::automaticTitle(std::string_view project, const PromptTitle& on, const RowNaming& naming) const {
    switch (kind) {
    case SessionKind::claude:
    case SessionKind::vorel:
        return title;
    case SessionKind::codex:
    case SessionKind::fx:
        // While a guest title is set the program title is not consulted, even if the guest title
        // gives no reading.
        if (guestTitle)
            return on.reading(*guestTitle, project).value_or(title);
        if (programTitle)
            if (auto reading = on.reading(*programTitle, project))
                return *reading;
        return title;
    case SessionKind::terminal:
        return terminalRowTitle(project.empty() ? std::string_view(directory) : project, on, naming);
    }
    return title;
}

// The first source that gives a reading wins: guest title, program title, program in front, shell
// folder, then the project's path from home.
std::string Session::terminalRowTitle(std::string_view project, const PromptTitle& on, const RowNaming& naming) const {
    const auto fallback = project.empty() ? std::string("~") : on.pathFromHome(project);
    const auto readingOf = [&](const std::optional<std::string>& text) {
        return text ? on.reading(*text, project) : std::nullopt;
    };
    if (auto reading = readingOf(guestTitle))
        return *reading;
    // A title that only names a place is passed over for now, so that the name of a running
    // program can come before it. It gets its turn further down.
    if (programTitle && !on.isPlace(*programTitle))
        if (auto reading = readingOf(programTitle))
            return *reading;
    if (naming.foregroundProgram) {
        if (reportedProgram)
            return *reportedProgram;
        if (foregroundProgram)
            return *foregroundProgram;
    }
    if (programTitle) {
        if (auto reading = readingOf(programTitle))
            return *reading;
        // A title that has no reading and is more than a bare host ends the search at the
        // fallback. The shell folder is tried only with no program title or with a bare host.
        if (!on.isBareHost(*programTitle))
            return fallback;
    }
    if (naming.shellFolder && shellDirectory && !shellDirectory->empty())
        if (auto reading = readingOf(shellDirectory))
            return *reading;
    return fallback;
}

bool Session::retitleVorel(const std::optional<std::string>& vorelTitle) {
    if (kind != SessionKind::vorel || !vorelTitle || vorelTitle->empty() || *vorelTitle == title)
        return false;
    title = *vorelTitle;
    return true;
}

bool Session::refreshTitle(ClaudeTranscript::Reader& reader) {
    reader.read();
    // The agent writes its transcript from what the user typed or pasted: its names are cleaned
    // like every other title, so a pasted megabyte or a control character never becomes a title.
    const auto named = cleaned(reader.names.title());
    // A transcript that yields no name leaves the current title standing.
    if (!named || *named == title)
        return false;
    title = *named;
    return true;
}

bool Session::refreshTitle(const std::filesystem::path& transcript) {
    // This reader lives for the one call, so nothing it read is carried over to the next.
    ClaudeTranscript::Reader reader(transcript);
    return refreshTitle(reader);
}

bool Session::hear(const VorelSessionVariable& variable) {
    if (kind != SessionKind::vorel)
        return false;
    if (const auto* reported = std::get_if<VorelSessionVariable::Id>(&variable.value))
        return replace(vorelSession, std::optional(reported->text));
    // A variable that carries anything but an id withdraws the id held so far.
    return clear(vorelSession);
}

bool Session::waiting(bool waits) {
    if (isWaiting == waits)
        return false;
    isWaiting = waits;
    return true;
}

bool Session::stopWaiting() { return waiting(false); }

void Session::stopped(bool stops) { isStopped = stops; }

bool Session::hasProgramTitles() const { return writesProgramTitles(kind); }

void Session::heardChunk(std::string_view bytes, const std::optional<SessionRoot>& root, std::optional<int> pty,
                         const Asking& asking) {
    if (!hasProgramTitles())
        return;
    // With a root pid of 500 and chunks heard while 612, 500 and 500 are in front, the owners are
    // guest 612, guest 612 and own.
    const auto now = inFront(root, pty, asking);
    // Output heard right after a guest gave the terminal back is still the guest's: it was
    // written before the shell took the terminal again.
    const auto owner = now.own && !(lastChunk && !lastChunk->own) ? TitleScanner::Owner::own()
                       : now.own                                  ? TitleScanner::Owner::guest(lastChunk->group)
                                                                  : TitleScanner::Owner::guest(now.group);
    titles.read(bytes, owner);
    // Stored only after the owner is settled, because that choice needs the previous chunk's
    // holder.
    lastChunk = Chunk{now.group, now.own};
    // This only ever sets the guest; settleGuestTitle is what clears it once the session's own
    // process is in front.
    if (now.guest)
        guestSeen = GuestSeen{*now.group};
}

// By now the engine has reported the titles of this chunk, so those still queued must not be
// matched with a later chunk's.
void Session::fedChunk() { titles.emptyQueue(); }

bool Session::applyTitle(const std::string& text, const TitleScanner::Owner& owner) {
    if (const auto* guest = std::get_if<TitleScanner::Owner::Guest>(&owner.value)) {
        guestGroup = guest->group;
        return replace(guestTitle, std::optional(text));
    }
    // The guest title is cleared in a step of its own, so that it goes even when the program title
    // changes and the || below stops early.
    const bool guestCleared = clear(guestTitle);
    guestGroup.reset();
    return replace(programTitle, std::optional(text)) || guestCleared;
}

bool Session::hearTerminalTitle(std::string_view reported) {
    if (!hasProgramTitles())
        return false;
    // The raw text is matched against the queue before it is cleaned. A title with no match counts
    // as an unknown guest's, so it cannot overwrite the program title.
    auto owner = titles.take(reported).value_or(TitleScanner::Owner::guest(std::nullopt));
    // The shell does not set titles while a guest holds the terminal; a title "from the shell"
    // then is one the guest's output left behind.
    if (owner.isOwn() && guestSeen)
        owner = TitleScanner::Owner::guest(guestSeen->group);
    const auto text = TerminalTitle::clean(reported);
    return text && applyTitle(*text, owner);
}

// Sets the program title without asking who is in front, and leaves a guest title in place.
bool Session::retitleProgram(const std::optional<std::string>& text) {
    if (!hasProgramTitles() || !text || text->empty())
        return false;
    return replace(programTitle, text);
}

bool Session::retitleProgram(const std::optional<std::string>& text, const std::optional<SessionRoot>& root,
                             std::optional<int> pty, const Asking& asking) {
    if (!hasProgramTitles() || !text || text->empty())
        return false;
    const auto now = inFront(root, pty, asking);
    // An unknown foreground group counts as a guest with no group, so the title does not become
    // the session's own.
    return applyTitle(*text, now.own ? TitleScanner::Owner::own() : TitleScanner::Owner::guest(now.group));
}

bool Session::settleGuestTitle(const std::optional<SessionRoot>& root, std::optional<int> pty, const Asking& asking) {
    const auto now = inFront(root, pty, asking);
    // Without a root or a group nobody can tell whether the guest has left, so everything is kept.
    if (!root || !now.group)
        return false;
    guestSeen = now.guest ? std::optional(GuestSeen{*now.group}) : std::nullopt;
    // A title written by 612 stays while 612 is in front and goes when 500 or 700 is. A title
    // whose group was never known goes at the first known group.
    if (!guestTitle || guestGroup == now.group)
        return false;
    guestTitle.reset();
    guestGroup.reset();
    return true;
}

bool Session::forgetGuestTitle() {
    lastChunk.reset();
    guestSeen.reset();
    front.reset();
    reportedGroup.reset();
    guestGroup.reset();
    titles = TitleScanner{};
    // The single | makes all three calls run; with || the first one that cleared something would
    // leave the rest set. The program title and shell folder are kept.
    return clear(foregroundProgram) | clear(reportedProgram) | clear(guestTitle);
}

bool Session::keepShellDirectory(const std::string& folder) {
    if (kind != SessionKind::terminal || shellDirectory == folder)
        return false;
    shellDirectory = folder;
    // The flag stays up until takeShellDirectoryMove lowers it, so several moves in between are
    // reported as one.
    shellDirectoryMoved = true;
    return true;
}

bool Session::takeShellDirectoryMove() {
    const bool moved = shellDirectoryMoved;
    shellDirectoryMoved = false;
    return moved;
}

bool Session::keepForegroundProgram(const std::optional<std::string>& program) {
    return kind == SessionKind::terminal && replace(foregroundProgram, program);
}

bool Session::readForegroundProgram(const std::optional<SessionRoot>& root, std::optional<int> pty,
                                    const Asking& asking, const Naming& naming,
                                    const ForegroundProgram::ArgumentReading& arguments, const Members& members) {
    if (kind != SessionKind::terminal)
        return false;
    const auto now = inFront(root, pty, asking);
    if (!now.guest) {
        // Forgetting the group means a program that comes back to the front must be seen twice
        // again before it is named.
        front.reset();
        return clear(foregroundProgram);
    }
    const pid_t group = *now.group;
    // A program is named only once the same group has been seen on two readings in a row, so a
    // command that only flashes past is never shown.
    if (!front || front->group != group) {
        front = Front{group, false};
        return clear(foregroundProgram);
    }
    if (front->named)
        return false;
    // Marked before the lookup, so a group whose lookup gives no name is not looked up again while
    // it stays in front. For group 612, the first reading clears the name, the second looks it up
    // and the third returns at once.
    front->named = true;
    const auto program = naming(group);
    // The members are handed over as a function, so the process group is listed only if rowName
    // calls it.
    const auto name = program ? std::optional(program->rowName([&] { return members(group); }, arguments))
                              : std::nullopt;
    return keepForegroundProgram(name);
}

bool Session::hear(const ProgramStatus::Report& report, const std::optional<std::string>& rootApp,
                   const std::optional<SessionRoot>& root, std::optional<int> pty, const Asking& asking) {
    if (kind != SessionKind::terminal)
        return false;
    // A report that carries an id never sets a name here; it can only end the one already shown.
    if (!report.id.empty())
        return settleReportedProgram(rootApp, pty, asking);
    // The empty InFront makes guest false when any fact is missing, which is also why rootApp can
    // be dereferenced below.
    const auto now = rootApp && root && pty ? inFront(root, pty, asking) : InFront{};
    if (!now.guest) {
        reportedGroup.reset();
        return clear(reportedProgram);
    }
    reportedGroup = now.group;
    return replace(reportedProgram, std::optional(ProgramTable::reportedName(*rootApp)));
}

bool Session::settleReportedProgram(const std::optional<std::string>& app, std::optional<int> pty,
                                    const Asking& asking) {
    if (!reportedProgram)
        return false;
    // Without an app the root record no longer names anything; otherwise the program stays
    // while the group that reported it holds the terminal, or while nobody can tell.
    if (app) {
        // An unknown group keeps the reported program, as does the group that reported it; any
        // other group ends it.
        const auto group = pty ? asking(*pty) : std::nullopt;
        if (!group || group == reportedGroup)
            return false;
    }
    reportedProgram.reset();
    reportedGroup.reset();
    return true;
}

} // namespace lumvane

// Takes in the same fields that == compares, so equal sessions hash alike. Since nearly every
// update changes the hash, a session must not be altered while it is a key in an unordered
// container.
std::size_t std::hash<lumvane::Session>::operator()(const lumvane::Session& s) const {
    using lumvane::hashCombine;
    std::size_t seed = 0;
    const auto combineChunk = [&](const std::optional<lumvane::Session::Chunk>& chunk) {
        // Hashing the presence as well keeps a missing chunk apart from a chunk whose group is
        // unknown.
        hashCombine(seed, chunk.has_value());
        if (chunk) {
            hashCombine(seed, chunk->group);
            hashCombine(seed, chunk->own);
        }
    };
    hashCombine(seed, s.id);
    hashCombine(seed, std::string(rawValue(s.kind)));
    hashCombine(seed, s.directory);
    hashCombine(seed, s.title);
    hashCombine(seed, s.isWaiting);
    hashCombine(seed, s.isStopped);
    hashCombine(seed, s.vorelSession);
    hashCombine(seed, s.programTitle);
    hashCombine(seed, s.givenName);
    hashCombine(seed, s.guestTitle);
    hashCombine(seed, s.guestGroup);
    combineChunk(s.lastChunk);
    hashCombine(seed, s.guestSeen ? std::optional(s.guestSeen->group) : std::nullopt);
    hashCombine(seed, s.titles);
    hashCombine(seed, s.shellDirectory);
    hashCombine(seed, s.shellDirectoryMoved);
    hashCombine(seed, s.foregroundProgram);
    hashCombine(seed, s.front ? std::optional(s.front->group) : std::nullopt);
    hashCombine(seed, s.front && s.front->named);
    hashCombine(seed, s.reportedProgram);
    hashCombine(seed, s.reportedGroup);
    return seed;
}
