#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Lumvane/Model/TimestampedTerminalView.h"
#include "LumvaneCore/Processes/PaneTenure.h"
#include "LumvaneCore/Processes/SessionRoot.h"
#include "LumvaneCore/ProgramOutput/ClaudeTranscript.h"
#include "LumvaneCore/ProgramOutput/ProgramNotice.h"
#include "LumvaneCore/ProgramOutput/ProgramStatus.h"
#include "LumvaneCore/ProgramOutput/TerminalFind.h"
#include "LumvaneCore/Sessions/Session.h"
#include "LumvaneCore/State/Diagnostics.h"

namespace lumvane {

// One session's running program: the session's value, the terminal view that shows it and the
// hold on the shell it started. It launches and ends the program, keeps an agent's title in step
// with its transcript and turns what the program writes into changes of the session or calls of
// the slots its owner installs. Main thread only; every closure it hands out holds it weakly, so
// a view that outlives it calls nothing.
class TerminalSession {
public:
    using Recording = std::function<void(const Diagnostics::Event&)>;
    using Clock = std::chrono::system_clock;

    // The find bar a pane attaches to the session's terminal.
    class FindController {
    public:
        virtual ~FindController() = default;
        virtual void dismiss(bool restoringFocus) = 0;
        // The results no longer match what the terminal shows.
        virtual void invalidate(TerminalFind::Status status) = 0;
    };

    // Restored says the session comes back from the last run and starts when it is first shown.
    explicit TerminalSession(Session session, bool restored, Recording record = Diagnostics::record);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    Session session;

    const std::shared_ptr<TimestampedTerminalView>& terminal() const { return terminal_; }
    const PaneTenure& tenure() const { return tenure_; }
    // When the latest output arrived; none before the first. Never reset.
    const std::optional<Clock::time_point>& lastByteAt() const { return lastByteAt_; }
    bool awaitingStart = false;

    std::function<void()> onFirstByte;
    std::function<void()> onTitle;
    std::function<void(const ProgramStatus::Report&)> onStatus;
    std::function<void()> onNotice;
    std::function<void()> onReset;
    std::function<void()> onPromptBegan;
    // The program ended by itself: its exit code, or 128 plus the signal that ended it.
    std::function<void(std::optional<int> exitCode)> onExited;
    std::weak_ptr<FindController> findController;

    // Launches the program in directory, or in the folder the session picks; inheriting is the
    // environment to pass on ("name=value", the application's own).
    void start(const std::optional<std::string>& directory, const std::vector<std::string>& inheriting);
    // Ends the program; the root to hand to the session-ending service, none when nothing ran.
    [[nodiscard]] std::optional<SessionRoot> end(Diagnostics::Ending reason);
    // Takes in what the agent appended to its transcript and tells a new title.
    void readTitle();
    // The shell's present folder into the session (plain terminals); whether the session changed.
    [[nodiscard]] bool readShellDirectory(const std::function<std::optional<std::string>(pid_t)>& reading =
                                              ProcessTable::workingDirectory);
    // A status report for the session; whether the session changed.
    [[nodiscard]] bool hear(const ProgramStatus::Report& report, const std::optional<std::string>& rootApp);

private:
    using Self = std::weak_ptr<TerminalSession*>;

    template <typename... Arguments>
    static auto guarded(const Self& self, void (TerminalSession::*handler)(Arguments...));

    void install();
    std::optional<int> pty() const;
    std::string projectsFolder() const;
    void settleLeadership();
    void settledLeadership(const ProcessIdentity& answer);
    void record(const std::optional<Diagnostics::Event>& event) const;

    // The program's output.
    void heardChunk(std::string_view chunk);
    void fedChunk();
    void status(std::string_view payload, const EscapeExtractor::Reply& reply);
    void notice(const ProgramNotice::Parsed& parsed);
    void userVariable(std::string_view payload);
    void reset();
    void promptMark(char mark);
    void titleSet(const std::string& title);
    void sizeChanged(int columns, int rows);
    void invalidateFind(TerminalFind::Status status) const;
    void dismissFind() const;
    void processEnded(std::optional<int> exitCode);
    void openLink(const std::string& text);

    std::shared_ptr<TimestampedTerminalView> terminal_;
    PaneTenure tenure_;
    Diagnostics::SessionLog log_;
    std::optional<Clock::time_point> lastByteAt_;
    std::optional<ClaudeTranscript::Reader> transcript_;
    bool readsTitle_ = false;
    bool hearsStatus_ = false;
    Recording record_;
    std::shared_ptr<TerminalSession*> self_ = std::make_shared<TerminalSession*>(this);
};

} // namespace lumvane
