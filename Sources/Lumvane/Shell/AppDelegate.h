#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glibmm/refptr.h>
#include <gtkmm/application.h>

#include "Lumvane/Actions/ListIntents.h"
#include "Lumvane/Actions/RowActions.h"
#include "Lumvane/Actions/ProjectWorkspaceActions.h"
#include "Lumvane/Actions/SessionKindActions.h"
#include "Lumvane/Actions/SessionSheetActions.h"
#include "Lumvane/Actions/FindActions.h"
#include "Lumvane/Actions/SessionActions.h"
#include "Lumvane/Actions/WindowActions.h"
#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Model/Notifier.h"
#include "Lumvane/SettingsWindow/SettingsWindow.h"
#include "Lumvane/Shell/ApplicationUpdates.h"
#include "Lumvane/Shell/CommandPaletteGlue.h"
#include "Lumvane/Shell/CommandRoad.h"
#include "Lumvane/Shell/PaletteContent.h"
#include "Lumvane/Shell/KeptRunningNotice.h"
#include "Lumvane/Shell/UnkeptStateNotice.h"
#include "Lumvane/Shell/QuitFlow.h"
#include "Lumvane/Shell/ShutdownInhibitor.h"
#include "Lumvane/Shell/MenuBar.h"
#include "Lumvane/Shell/ShortcutMapGlue.h"
#include "Lumvane/Windows/MainWindow.h"
#include "LumvaneCore/Panes/DetachedSessions.h"
#include "LumvaneCore/Panes/WindowRound.h"
#include "LumvaneCore/Sessions/QuitRequest.h"
#include "LumvaneCore/State/StateLock.h"
#include "LumvaneCore/State/UpdateFeed.h"

namespace lumvane {

// The hub of the running program, alive as long as the process: it starts the application, owns
// every long-lived object (the model, the main window, the menu, the notifier, the window round
// and the detached windows' record, the quit state), installs the callbacks that carry what the
// views and the model report, and ends everything when the program terminates. Main thread only;
// every callback it installs holds it weakly.
class AppDelegate {
public:
    // Connects to the application's start, activation and shutdown; `run` then runs it.
    explicit AppDelegate(Glib::RefPtr<Gtk::Application> application);
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The identifier the program's application registers under (the test build's adds ".fixture").
    static std::string applicationId();

    // Runs the application until it quits and answers the exit status. A second launch hands
    // itself to the first through the bus and ends at once.
    int run(int argc, char* argv[]);

    // These exist from the application's start on.
    AppModel& model() { return *model_; }
    Notifier& notifier() { return *notifier_; }
    DetachedSessions& detached() { return detached_; }
    WindowRound& round() { return round_; }
    QuitRequest& quitRequest() { return quitRequest_; }
    // Every quit goes through here, from launching on.
    QuitFlow* quitFlow() { return quitFlow_.get(); }
    // These exist once launching has finished (the first activation).
    MenuBar* menuBar() { return menuBar_.get(); }
    MainWindow* window() { return window_.get(); }
    // Nothing was restored and the first session waits for the login shell to answer.
    bool awaitsTheFirstSession() const { return awaitingFirstSession_; }
    CommandRoad* road() { return road_.get(); }
    // The command palette's opening and its content, made with the command road.
    CommandPaletteGlue* palette() { return palette_.get(); }
    PaletteContent* paletteContent() { return paletteContent_.get(); }
    SessionActions* actions() { return actions_.get(); }
    RowActions* rowActions() { return rowActions_.get(); }
    ListIntents* listIntents() { return listIntents_.get(); }
    WindowActions* windowActions() { return windowActions_.get(); }
    // Made on the first request for it and kept for the run.
    SettingsWindow* settingsWindow() { return settingsWindow_.get(); }
    ShortcutMapGlue* shortcutMap() { return map_.get(); }
    ProjectWorkspaceActions* projectWorkspaceActions() { return projectWorkspaceActions_.get(); }
    SessionSheetActions* sheetActions() { return sheetActions_.get(); }
    SessionKindActions* kindActions() { return kindActions_.get(); }
    const std::optional<UpdateFeed>& updateFeed() const { return updateFeed_; }
    // The updater and its bridge, when the program runs installed with a feed.
    ApplicationUpdates* updates() { return updates_.get(); }
    // Once run() returned: the program an update asks to start in this process.
    std::optional<std::string> relaunchProgram() const {
        return updates_ ? updates_->relaunchProgram() : std::nullopt;
    }

    // Everything that must happen before the process ends, once: agent titles read, the state
    // written, every session ended and its processes collected, and only then the system's shut
    // down let go on.
    void willTerminate();

private:
    using Self = std::weak_ptr<AppDelegate*>;

    // A callback that calls the member while the delegate is still there.
    template <typename... Arguments>
    std::function<void(Arguments...)> guarded(void (AppDelegate::*member)(Arguments...));

    bool holdsStateFolder();
    void startup();
    void activate();
    void launched();
    void reopen();
    void shutdown();

    void makeTheFirstSession();
    void firstSessionOf(FirstSessionKind::Choice choice);
    void makeUpdater();
    // The quit flow with its hooks into the model and the windows, and the Quit action's slot.
    void makeQuitFlow();
    // The session manager's end of session and logind's shut down, each a quit of the system's.
    void followTheSystemsEnd();
    void sessionEnding();
    void shuttingDown();
    // The main window closed: with no window of ours left shown the notice says what runs on, and
    // with nothing running this is a person's quit.
    void mainWindowClosed();
    // Posts the notice while no window of ours shows and sessions would end.
    void noticeWhatRunsOn();
    bool showsAWindow() const;
    SessionCensus::QuitLoss quitLoss() const;
    QuitFlow::Hooks quitHooks();
    // Ends every sheet standing in front of a window, unanswered.
    static void dismissSheets();
    void makeMainWindow();
    // The key watch and the dispatch of commands, with the slots the delegate fills itself.
    void makeCommandRoad();
    void makePalette();
    // The shortcut map, hidden in the main window, with its command and its key slot.
    void makeShortcutMap();
    // Opens the command palette over the window in front; nothing while one is up.
    void showCommandPalette();
    // The session, pane and window actions in their slots, reaching the main window's views.
    void makeActions();
    // The row, pane and list actions and the session list's intents.
    void makeRowActions();
    // The detached windows, the round and the waiting walk, and the session windows kept reading
    // the list as the main window's does.
    void makeWindowActions();
    // Find in terminal's actions and what the command road asks of an open find.
    void makeFindActions();
    // Presents the main window, shown again when hidden.
    void showMainWindow();
    void installModelCallbacks();
    // The settings window's glue: the command, the palette's pages, the key road's slot and the
    // model's changes shown in it.
    void installSettingsGlue();
    SettingsWindow& makeSettingsWindow();
    SettingsWindow& settingsWindowToShow();
    // GTK takes a hidden window out of the application; one shown again joins it before it shows.
    // The buttons made before it left do not follow its actions once it joins again: greyed, they
    // would do nothing, so they are made afresh.
    void rejoin(Gtk::Window& window, const std::function<void()>& renewButtons);
    void showSettings(const CommandInvocation* invocation);
    void landSettings(SettingsWalk::Section section, const CommandInvocation& invocation);
    Gtk::Window* settingsInvoker(const CommandInvocation* invocation);
    void settingsChanged();
    void settingsClosed(bool wasKey);
    void keyboardAfterSettings(const WindowRound::Window& previous);
    bool isShowing(const WindowRound::Window& window);
    void fontsChanged();
    void observeWindow(Gtk::Window& window, WindowRound::Window place);
    void windowActivity(Gtk::Window& window, WindowRound::Window place);
    void terminateOnSignals();
    void terminateNow();
    void terminateFor(QuitDecision::Reason reason);

    Glib::RefPtr<Gtk::Application> application_;
    std::unique_ptr<StateLock> stateLock_;
    // Another instance holds the state folder: this one ends at once, unsuccessfully.
    bool refused_ = false;
    bool awaitingFirstSession_ = false;
    std::unique_ptr<AppModel> model_;
    DetachedSessions detached_;
    WindowRound round_;
    std::unique_ptr<Notifier> notifier_;
    QuitRequest quitRequest_;
    std::optional<UpdateFeed> updateFeed_;
    std::unique_ptr<ApplicationUpdates> updates_;
    std::unique_ptr<QuitFlow> quitFlow_;
    std::unique_ptr<ShutdownInhibitor> inhibitor_;
    std::unique_ptr<KeptRunningNotice> keptRunning_;
    std::unique_ptr<UnkeptStateNotice> unkeptState_;
    // Why the program ends: a person's quit until an ending signal makes it a log out, which
    // installs no staged update.
    QuitDecision::Reason ending_ = QuitDecision::Reason::person;
    std::unique_ptr<MenuBar> menuBar_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<CommandRoad> road_;
    // After the road, so that they go before it.
    std::unique_ptr<PaletteContent> paletteContent_;
    std::unique_ptr<CommandPaletteGlue> palette_;
    std::unique_ptr<ShortcutMapGlue> map_;
    std::unique_ptr<SessionSheetActions> sheetActions_;
    std::unique_ptr<SessionActions> actions_;
    std::unique_ptr<FindActions> findActions_;
    // After the session actions, whose routines they use (or through which they open sessions),
    // so that they go before them.
    std::unique_ptr<RowActions> rowActions_;
    std::unique_ptr<ListIntents> listIntents_;
    std::unique_ptr<WindowActions> windowActions_;
    std::unique_ptr<SettingsWindow> settingsWindow_;
    std::unique_ptr<ProjectWorkspaceActions> projectWorkspaceActions_;
    std::unique_ptr<SessionKindActions> kindActions_;
    // Whether one of the program's windows was active when the last one changed.
    bool anyActive_ = false;
    bool terminated_ = false;
    std::vector<unsigned> signalSources_;
    sigc::connection layoutChanged_;
    std::shared_ptr<AppDelegate*> self_ = std::make_shared<AppDelegate*>(this);
};

} // namespace lumvane
