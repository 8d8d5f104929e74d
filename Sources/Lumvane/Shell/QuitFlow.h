#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include <gtkmm/window.h>

#include "Lumvane/Sheets/QuitSheet.h"
#include "LumvaneCore/Sessions/QuitDecision.h"
#include "LumvaneCore/Sessions/QuitPress.h"
#include "LumvaneCore/Sessions/QuitQuestion.h"
#include "LumvaneCore/Sessions/QuitRequest.h"
#include "LumvaneCore/Sessions/SessionCensus.h"
#include "LumvaneCore/State/UpdateRelaunch.h"

namespace lumvane {

// Every quit of the program, from whichever source, on its way to the end: a person's Quit, the
// session manager's log out, the system's shut down and the updater's relaunch each ask here. A
// quit the system asks for ends at once; a person's or an update's quit that would end running
// sessions first puts the quit sheet up and waits for the key road to answer it. The one request
// under way is the delegate's `QuitRequest`; every quit passes through the relaunch record, so that
// a relaunch's quits count as an update's. Main thread only.
class QuitFlow {
public:
    using Reason = QuitDecision::Reason;

    // What the flow needs of the program, installed once by the delegate.
    struct Hooks {
        std::function<SessionCensus::QuitLoss()> loss;
        // The question of the moment with the given verb ("Quitting", "Updating").
        std::function<QuitQuestion(std::string_view verb)> question;
        // The settings window while it is the active one, else null.
        std::function<Gtk::Window*()> activeSettings;
        std::function<Gtk::Window*()> main;
        // Presents the main window, shown again when hidden.
        std::function<void()> showMain;
        // Hides the shortcut map when it shows.
        std::function<void()> hideMap;
        // The sheet's window, as it is about to show.
        std::function<void(Gtk::Window&)> opened;
        // Whether a sheet stands in front of one of the program's windows, and ending every such
        // sheet unanswered.
        std::function<bool()> sheetInFront;
        std::function<void()> dismissSheets;
        // The question was answered no and its windows put back.
        std::function<void()> settled;
        // Everything before the end, then the application's end, for this reason.
        std::function<void(Reason)> terminate;
    };

    QuitFlow(QuitRequest& request, Hooks hooks);
    ~QuitFlow();
    QuitFlow(const QuitFlow&) = delete;
    QuitFlow& operator=(const QuitFlow&) = delete;

    // The relaunch record the quits pass through: the updater's when there is one.
    void relaunchThrough(UpdateRelaunch& relaunch) { relaunch_ = &relaunch; }
    UpdateRelaunch& relaunch() { return *relaunch_; }

    // The Quit command: a person's quit, with no sender.
    void quitCommand();
    // A quit from outside (the session manager, logind, the updater's relaunch), with the identifier
    // of whoever sent it.
    void quitAsked(Reason reason, std::optional<std::string_view> sender);
    // A press while the question is up: the quit key answers yes, Escape no, anything else nothing.
    // `by` says who answered, for the log. Acts only while the question is asking.
    void answer(QuitPress press, std::string_view by);

    bool asking() const;
    // The sheet up now, if any.
    QuitSheet* sheet() const { return quitting_.get(); }
    // The open sheet asks its question again at once (the update's state changed).
    void reconsider();
    void refreshKeyLabels();

private:
    enum class Covered { shown, hidden, minimised };

    void request(Reason reason);
    void terminate(Reason event);
    void askBeforeQuitting(Reason reason);
    void ended(bool yes);
    void putMainBack();
    static Covered coveredState(Gtk::Window& window);

    QuitRequest& request_;
    Hooks hooks_;
    UpdateRelaunch ownRelaunch_;
    UpdateRelaunch* relaunch_ = &ownRelaunch_;
    std::shared_ptr<QuitSheet> quitting_;
    // Why the question asks, and how the main window stood before it covered it; none when it
    // covers the settings window.
    Reason asked_ = Reason::person;
    std::optional<Covered> coveredMain_;
    std::shared_ptr<QuitFlow*> self_ = std::make_shared<QuitFlow*>(this);
};

} // namespace lumvane
