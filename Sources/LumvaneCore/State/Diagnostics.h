#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "LumvaneCore/State/ApplicationIdentifier.h"
#include "LumvaneCore/Sessions/ReopenSender.h"
#include "LumvaneCore/Sessions/SessionKind.h"

namespace lumvane {

// The program's one route into the system log (the systemd journal, or stderr without one).
// Builders are pure and only make events; callers decide whether to record them.
struct Diagnostics {
    static constexpr std::string_view subsystem = applicationIdentifier;

    enum class Category { session, update, state, notification };
    static constexpr std::array allCategories{Category::session, Category::update, Category::state,
                                              Category::notification};
    static std::optional<Category> category(std::string_view raw);

    enum class Level { notice, error };
    static constexpr std::array allLevels{Level::notice, Level::error};

    // One log line. The text is public; the detail (paths, error descriptions, identifiers,
    // process names) is private and kept out of the log unless the user asks for it.
    struct Event {
        Category category = Category::session;
        Level level = Level::notice;
        std::string text;
        std::optional<std::string> detail;
        friend bool operator==(const Event&, const Event&) = default;
    };

    // How a session ended.
    enum class Ending { byItself, stopped, closed, quit };
    static constexpr std::array allEndings{Ending::byItself, Ending::stopped, Ending::closed, Ending::quit};
    static std::optional<Ending> ending(std::string_view raw);

    // Keeps a session's start and end from being logged twice: open from a successful start
    // until the first end is logged.
    struct SessionLog {
        bool open = false;

        [[nodiscard]] Event began(SessionKind kind, bool started);
        // The program exited with the given wait status.
        [[nodiscard]] std::optional<Event> exited(SessionKind kind, std::int32_t status);
        // The session was ended; a program that had already stopped running ended by itself.
        [[nodiscard]] std::optional<Event> ended(SessionKind kind, Ending ending, bool running);

        friend bool operator==(const SessionLog&, const SessionLog&) = default;
    };

    // Logs the notification permission only when the answer differs from the last one logged.
    struct AuthorizationLog {
        std::optional<bool> told;

        [[nodiscard]] std::optional<Event> answered(bool granted);

        friend bool operator==(const AuthorizationLog&, const AuthorizationLog&) = default;
    };

    // Writes the event to the journal, or one line to stderr when the journal cannot take it.
    // Never fails. The private detail is written as "<private>" unless LUMVANE_LOG_PRIVATE=1.
    static void record(const Event& event);
    // The same under a category outside the enumeration (the quit answer's "quit"); the event's
    // own category is not written.
    static void recordUnder(std::string_view category, const Event& event);
    // The name of the quit answer's category.
    static constexpr std::string_view quitCategory = "quit";

    // The journal's MESSAGE of an event: the text, then ": " and the detail (or "<private>").
    static std::string message(const Event& event, bool showsPrivate);
    // The one stderr line used when there is no journal, newline included; control characters
    // and invalid UTF-8 are replaced so that a hostile path cannot break or colour the line.
    static std::string fallbackLine(const Event& event, bool showsPrivate);
    static std::string fallbackLine(std::string_view category, const Event& event, bool showsPrivate);
    // Whether the value of LUMVANE_LOG_PRIVATE (none when unset) asks for private details.
    static bool showsPrivate(const char* environmentValue);
    // The journal's PRIORITY: notice 5, error 3.
    static int priority(Level level);

    // ", signal N" (", core dumped" added when the core bit is set), ", exit status N", or the
    // empty text for no status. The status is the value the system's wait call reports.
    static std::string describe(std::optional<std::int32_t> status);

    // How the quit question was answered and by what: "key", "escape", "quit", "system", "window".
    // Recorded under quitCategory.
    static Event quitAnswered(bool yes, std::string_view by);
    static Event sessionStarted(SessionKind kind);
    static Event sessionStartFailed(SessionKind kind);
    static Event sessionEnded(SessionKind kind, Ending ending, std::optional<std::int32_t> status);
    // Processes of an ended session that were still there after the last kill round.
    static Event sessionProcessesOutlived(std::size_t count);
    // At quit, the wait for the endings still being collected ran out.
    static Event sessionEndingUnfinished();
    // A pane-tree change left out a session the model still held, which was then closed; the
    // detail is the session's id.
    static Event sessionLeftOutByChange(std::string_view session);
    // A first start's first session runs a plain terminal, since the login shell found no program
    // of the default kind.
    static Event firstSessionPlain(std::string_view missingProgram);
    static Event rendererFallback(bool afterClose, std::string_view errorDescription);
    static Event resourceMissing(std::string_view name, Category category, std::optional<std::string> detail);
    static Event stateSetAside(std::string_view oldPath, std::string_view newPath);
    static Event stateNotSetAside(std::string_view path);
    // A store's file could not be written, and why (the system's words for the error).
    static Event stateNotWritten(std::string_view path, std::string_view reason);
    // A stored session no project covered any more (its projects file lost or set aside) is kept
    // under a project made for its folder, rather than dropped with its conversation.
    static Event sessionProjectMade(std::string_view folder);
    // An entry of a state file left out of a write because its folder is not UTF-8, which JSON
    // cannot hold; the rest of the file is written.
    static Event stateEntryLeftOut(std::string_view path, std::string_view folder);
    static Event updateFound(std::string_view version);
    static Event updateNotFound();
    // Errors enter only by their domain and integer code (a GError's domain name and code).
    static Event updateAborted(std::string_view errorDomain, std::int64_t errorCode);
    // The information list names a feed, but no updater can be made (the reason is public: it
    // names no path).
    static Event updaterNotMade(std::string_view reason);
    static Event reopenHeard(std::optional<std::string_view> bundleIdentifier,
                             std::optional<std::string_view> processName, ReopenSender sender);
    static Event notificationsAuthorized(bool granted);
    static Event notificationsFailed(std::string_view errorDomain, std::int64_t errorCode);
};

std::string_view rawValue(Diagnostics::Category category);
std::string_view rawValue(Diagnostics::Ending ending);

} // namespace lumvane
