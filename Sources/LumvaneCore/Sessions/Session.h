#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LumvaneCore/ProgramOutput/ClaudeTranscript.h"
#include "LumvaneCore/Processes/ForegroundProgram.h"
#include "LumvaneCore/Processes/ProcessTable.h"
#include "LumvaneCore/ProgramOutput/ProgramStatus.h"
#include "LumvaneCore/ProgramOutput/PromptTitle.h"
#include "LumvaneCore/Sessions/SessionKind.h"
#include "LumvaneCore/Processes/SessionRoot.h"
#include "LumvaneCore/ProgramOutput/TitleScanner.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/ProgramOutput/VorelSessionVariable.h"

namespace lumvane {

// One session: its identity, kind and folder, the titles it is known by, its waiting and stopped
// flags, and the live facts that name a plain terminal session in the sidebar. It holds no
// process and no view: the terminal session feeds it what it hears and reads, and every
// outside read (the foreground group, the process table) is passed in.
struct Session {
    // The foreground group of a pseudo-terminal descriptor; none when unknown.
    using Asking = std::function<std::optional<pid_t>(int descriptor)>;
    using Naming = std::function<std::optional<ForegroundProgram>(pid_t group)>;
    using Members = std::function<std::optional<std::vector<ForegroundProgram>>(pid_t group)>;

    // Who was in front when the previous output chunk was heard.
    struct Chunk {
        std::optional<pid_t> group;
        bool own = false;
        friend bool operator==(const Chunk&, const Chunk&) = default;
    };
    // The guest process group last seen in front.
    struct GuestSeen {
        pid_t group = 0;
        friend bool operator==(const GuestSeen&, const GuestSeen&) = default;
    };
    // The foreground group last seen by the foreground reading, and whether it has been named.
    struct Front {
        pid_t group = 0;
        bool named = false;
        friend bool operator==(const Front&, const Front&) = default;
    };
    // What a terminal row may show besides titles.
    struct RowNaming {
        bool foregroundProgram = true;
        bool shellFolder = true;
        static const RowNaming shipped, all, none;
        friend bool operator==(const RowNaming&, const RowNaming&) = default;
    };

    Uuid id;
    SessionKind kind = SessionKind::terminal;
    std::string directory;                   // where the session was created
    std::string title;                       // the session's own title, until an agent names it
    bool isWaiting = false;
    bool isStopped = false;
    std::optional<std::string> vorelSession; // vorel only
    std::optional<std::string> programTitle; // by the session's own process; terminal, codex, fx
    std::optional<std::string> givenName;    // by the user; wins over every automatic title
    std::optional<std::string> guestTitle;   // by another process group in front
    std::optional<pid_t> guestGroup;         // the group that wrote guestTitle, when known
    std::optional<Chunk> lastChunk;
    std::optional<GuestSeen> guestSeen;
    TitleScanner titles;
    std::optional<std::string> shellDirectory; // terminal only
    bool shellDirectoryMoved = false;
    std::optional<std::string> foregroundProgram; // terminal only
    std::optional<Front> front;
    std::optional<std::string> reportedProgram; // terminal only
    std::optional<pid_t> reportedGroup;

    // Everything not given starts empty; given facts a kind cannot have are dropped, titles and
    // names are cleaned.
    Session(Uuid id, SessionKind kind, std::string directory, std::optional<std::string> title = std::nullopt,
            bool stopped = false, std::optional<std::string> vorelSession = std::nullopt,
            std::optional<std::string> programTitle = std::nullopt,
            std::optional<std::string> shellDirectory = std::nullopt,
            std::optional<std::string> givenName = std::nullopt);

    std::string idText() const;
    // What "copy session id" copies: the agent's own id of the conversation, where there is one.
    std::optional<std::string> copyableID() const;

    // Names and titles.
    [[nodiscard]] bool rename(std::string_view name);
    std::string rowTitle(std::string_view project, const PromptTitle& on, const RowNaming& naming) const;
    std::string automaticTitle(std::string_view project, const PromptTitle& on, const RowNaming& naming) const;
    [[nodiscard]] bool retitleVorel(const std::optional<std::string>& vorelTitle);
    [[nodiscard]] bool refreshTitle(ClaudeTranscript::Reader& reader);
    [[nodiscard]] bool refreshTitle(const std::filesystem::path& transcript);
    [[nodiscard]] bool hear(const VorelSessionVariable& variable);

    // Flags.
    [[nodiscard]] bool waiting(bool isWaiting);
    [[nodiscard]] bool stopWaiting();
    void stopped(bool isStopped);

    // Window titles, in stream order: heardChunk before the engine feeds a chunk, hearTerminalTitle
    // for each title the engine reports while feeding it, fedChunk after.
    void heardChunk(std::string_view bytes, const std::optional<SessionRoot>& root, std::optional<int> pty,
                    const Asking& asking = ProcessTable::foregroundGroup);
    void fedChunk();
    [[nodiscard]] bool hearTerminalTitle(std::string_view title);
    [[nodiscard]] bool retitleProgram(const std::optional<std::string>& title);
    [[nodiscard]] bool retitleProgram(const std::optional<std::string>& title, const std::optional<SessionRoot>& root,
                                      std::optional<int> pty, const Asking& asking = ProcessTable::foregroundGroup);
    [[nodiscard]] bool settleGuestTitle(const std::optional<SessionRoot>& root, std::optional<int> pty,
                                        const Asking& asking = ProcessTable::foregroundGroup);
    [[nodiscard]] bool forgetGuestTitle();

    // Shell folder and the program in front (terminal sessions).
    [[nodiscard]] bool keepShellDirectory(const std::string& folder);
    [[nodiscard]] bool takeShellDirectoryMove();
    [[nodiscard]] bool keepForegroundProgram(const std::optional<std::string>& program);
    [[nodiscard]] bool readForegroundProgram(const std::optional<SessionRoot>& root, std::optional<int> pty,
                                             const Asking& asking = ProcessTable::foregroundGroup,
                                             const Naming& naming = ProcessTable::foregroundProgram,
                                             const ForegroundProgram::ArgumentReading& arguments =
                                                 ProcessTable::boundedArguments,
                                             const Members& members = ProcessTable::liveMembers);
    [[nodiscard]] bool hear(const ProgramStatus::Report& report, const std::optional<std::string>& rootApp,
                            const std::optional<SessionRoot>& root, std::optional<int> pty,
                            const Asking& asking = ProcessTable::foregroundGroup);
    [[nodiscard]] bool settleReportedProgram(const std::optional<std::string>& app, std::optional<int> pty,
                                             const Asking& asking = ProcessTable::foregroundGroup);

    friend bool operator==(const Session&, const Session&) = default;

private:
    bool hasProgramTitles() const;
    bool applyTitle(const std::string& title, const TitleScanner::Owner& owner);
    std::string terminalRowTitle(std::string_view project, const PromptTitle& on, const RowNaming& naming) const;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::Session> {
    std::size_t operator()(const lumvane::Session& session) const;
};
