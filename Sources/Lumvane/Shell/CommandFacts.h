#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Shell/CommandCapture.h"
#include "Lumvane/Shell/CommandInvocation.h"
#include "Lumvane/Shell/CommandVerdict.h"
#include "Lumvane/Shell/ShellWindows.h"
#include "LumvaneCore/Commands/CommandAnswer.h"
#include "LumvaneCore/Panes/DetachedSessions.h"
#include "LumvaneCore/Panes/WindowRound.h"
#include "LumvaneCore/SessionList/MoveDirection.h"

namespace lumvane {

// Gathers what the shell knows of one invocation from the model and the windows, and answers an
// action there: the shell's own verdict and the command answer every surface shows. Main thread
// only.
class CommandFacts {
public:
    // The open find of a command's window.
    struct Find {
        bool ownsInput = false;
        bool hasQuery = false;
        std::optional<std::string> refusal; // why find cannot open on the selected session
    };

    // What the views know, installed by their owners as they come; until then the neutral answer:
    // nothing can move or be adjusted, there is no updater, no fold, no find, no frames laid out.
    struct Views {
        std::function<bool(MoveDirection)> canMove;
        std::function<bool(const CommandInvocation&)> canAdjustPaneDividers;
        std::function<bool()> canAdjustSidebarWidth;
        std::function<bool()> updaterCanCheck;
        std::function<bool(const Uuid& project)> isShut;
        std::function<std::optional<Find>(const CommandInvocation&)> find;
        std::function<std::optional<PaneFrames>(const WindowRound::Window& host, const PaneTree& row)> frames;
        // The main window's room for panes and the terminal cell, for a row not laid out yet.
        std::function<std::pair<Rect, Size>()> mainRoom;
    };

    CommandFacts(const AppModel& model, const ShellWindows& windows, const DetachedSessions& detached,
                 const WindowRound& round, const CommandCapture& capture)
        : model_(model), windows_(windows), detached_(detached), round_(round), capture_(capture) {}

    Views views;

    // While the main window is closed, the actions the active window admits; none while it is open.
    std::optional<std::unordered_set<Action>> admitted() const;
    // What one invocation's verdicts and answers read of the model and the windows, gathered once:
    // asking every action in a row (the menu's revalidation, the palette's entries) then builds
    // the session lists once, not for each action. Good only while nothing changes in between.
    class Pass {
    public:
        Pass(CommandFacts& facts, const CommandInvocation& invocation);
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

        // The shell's verdict; asking it of closing remembers the note for this very context.
        bool verdict(Action action);
        CommandAnswer answer(Action action);
        // The palette's answer while it is open: whether the palette offers the action stands
        // for the verdict.
        CommandAnswer paletteAnswer(Action action, bool offered);

    private:
        CommandAnswer::Facts answerFacts();

        CommandFacts& facts_;
        const CommandInvocation& invocation_;
        const SessionList mainList_;
        const SessionList everyProject_;
        const CommandVerdict::Facts verdictFacts_;
        std::optional<CommandAnswer::Facts> answerFacts_;
    };

    bool verdict(Action action, const CommandInvocation& invocation) { return Pass(*this, invocation).verdict(action); }
    CommandAnswer answer(Action action, const CommandInvocation& invocation) {
        return Pass(*this, invocation).answer(action);
    }
    std::optional<Find> find(const CommandInvocation& invocation) const;
    // The session in front at the invocation ran and its program has ended.
    bool frontStopped(const CommandInvocation& invocation) const { return stopped(invocation.context.pane()); }
    // Where a pane-tree action of the invocation acts; the actions ask it again before acting.
    TreeAct::Place place(const CommandInvocation& invocation) const;
    // Where a pane-tree action on the pane would act in a host that is there.
    TreeAct::Place place(const std::optional<Uuid>& pane, const WindowRound::Window& host, bool panelInFront) const;

private:
    CommandVerdict::Facts verdictFacts(const CommandInvocation& invocation, const SessionList& mainList,
                                       const SessionList& everyProject) const;
    CommandAnswer::Facts answerFacts(const CommandInvocation& invocation, const SessionList& mainList,
                                     const SessionList& everyProject) const;
    std::optional<std::string> closeNoteFor(const CommandContext& context) const;
    TreeAct::Place place(const CommandInvocation& invocation, const SessionList& mainList) const;
    TreeAct::Place place(const std::optional<Uuid>& pane, const WindowRound::Window& host, bool panelInFront,
                         const SessionList& mainList) const;
    CommandAnswer resolved(Action action, const CommandInvocation& invocation, bool available,
                           const CommandAnswer::Facts& facts, const SessionList& everyProject) const;
    bool stopped(const std::optional<Uuid>& session) const;
    static std::optional<std::string> paneTitle(const Uuid& session, const SessionList& mainList,
                                                const SessionList& everyProject);

    const AppModel& model_;
    const ShellWindows& windows_;
    const DetachedSessions& detached_;
    const WindowRound& round_;
    const CommandCapture& capture_;
    std::optional<std::pair<CommandContext, std::optional<std::string>>> closeNote_;
};

} // namespace lumvane
