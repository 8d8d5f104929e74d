#include "Lumvane/Shell/AppDelegate.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <unordered_set>
#include <utility>

#include <glib-unix.h>
#include <gtkmm/settings.h>

#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/SettingsWindow/TerminalFonts.h"
#include "LumvaneCore/Foundation/StandardPath.h"
#include "LumvaneCore/Processes/SweepAhead.h"
#include "LumvaneCore/ProgramOutput/ClaudeSettings.h"
#include "LumvaneCore/Sessions/FirstSessionKind.h"
#include "LumvaneCore/Sessions/NewSessionDirectory.h"
#include "LumvaneCore/Sessions/ReopenSender.h"
#include "LumvaneCore/State/InformationList.h"
#include "LumvaneCore/State/StateFile.h"

namespace lumvane {

namespace {

// How often the state is written while it changes.
constexpr double stateInterval = 5.0;

} // namespace

AppDelegate::AppDelegate(Glib::RefPtr<Gtk::Application> application) : application_(std::move(application)) {
    application_->signal_startup().connect(guarded(&AppDelegate::startup));
    application_->signal_activate().connect(guarded(&AppDelegate::activate));
    application_->signal_shutdown().connect(guarded(&AppDelegate::shutdown));
    followTheSystemsEnd();
}

AppDelegate::~AppDelegate() {
    layoutChanged_.disconnect();
    for (const unsigned source : signalSources_)
        g_source_remove(source);
}

template <typename... Arguments>
std::function<void(Arguments...)> AppDelegate::guarded(void (AppDelegate::*member)(Arguments...)) {
    return [self = Self(self_), member](Arguments... arguments) {
        if (const auto held = self.lock())
            ((*held)->*member)(std::forward<Arguments>(arguments)...);
    };
}

std::string AppDelegate::applicationId() { return InformationList::applicationId(InformationList::main()); }

int AppDelegate::run(int argc, char* argv[]) {
    const int status = application_->run(argc, argv);
    return refused_ ? 1 : status;
}

// A second launch on the bus of a running program reaches it and never starts up. Any other
// program on the same state folder does: one without a bus, or on another bus (another login
// sharing the home). The state folder's lock keeps it from writing over the first one's files.
bool AppDelegate::holdsStateFolder() {
    const std::string folder = StateFile::folder();
    stateLock_ = std::make_unique<StateLock>(folder);
    refused_ = stateLock_->outcome() == StateLock::Outcome::held;
    if (refused_)
        std::fprintf(stderr, "Lumvane is already running on the state folder %s\n", folder.c_str());
    return !refused_;
}

// The delegate's initialiser: the model restores the last run's sessions, awaiting their start.
void AppDelegate::startup() {
    if (!holdsStateFolder()) {
        application_->quit();
        return;
    }
    // The first session's start is a frame or two away: the process table is read meanwhile.
    SweepAhead::forStarts().prepare();
    Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = true;
    model_ = std::make_unique<AppModel>();
    detached_ = DetachedSessions();
    round_ = WindowRound();
    notifier_ = std::make_unique<Notifier>(application_);
    quitRequest_ = QuitRequest();
}

// The first activation is the end of launching; every later one is a second launch reaching
// this instance.
void AppDelegate::activate() {
    if (refused_)
        return;
    if (window_)
        reopen();
    else
        launched();
}

void AppDelegate::launched() {
    // What earlier versions left in the agent's settings and the state folder goes, once.
    ClaudeSettings::cleanUp();
    model_->startWritingState(stateInterval);
    updateFeed_ = UpdateFeed::read(InformationList::main());
    makeUpdater();
    menuBar_ = std::make_unique<MenuBar>(*application_);
    makeQuitFlow();
    keptRunning_ = std::make_unique<KeptRunningNotice>(application_);
    unkeptState_ = std::make_unique<UnkeptStateNotice>(application_);
    inhibitor_ = std::make_unique<ShutdownInhibitor>(guarded(&AppDelegate::shuttingDown));
    if (model_->sessions().empty())
        makeTheFirstSession();
    makeMainWindow();
    KeyboardLabels::watchDisplay();
    // The menu writes its chords again itself; the main window's views are told here.
    layoutChanged_ = KeyboardLabels::layoutChanged().connect([self = Self(self_)] {
        if (const auto held = self.lock()) {
            (*held)->window_->split().refreshKeyLabels();
            if ((*held)->actions_)
                for (const auto& [id, window] : (*held)->actions_->routines.sessionWindows())
                    window->refreshKeyLabels();
            if ((*held)->settingsWindow_)
                (*held)->settingsWindow_->refreshKeyLabels();
            (*held)->quitFlow_->refreshKeyLabels();
        }
    });
    installModelCallbacks();
    makeCommandRoad();
    observeWindow(*window_, WindowRound::Window::main());
    terminateOnSignals();
    showMainWindow();
}

// Nothing was restored: one session of the last kind, made at once when that kind is known and
// otherwise once the login shell has said whether it finds the kind's program (which may take
// seconds: the main window shows meanwhile).
void AppDelegate::makeTheFirstSession() {
    awaitingFirstSession_ = true;
    model_->whenFirstKindIsKnown(guarded(&AppDelegate::firstSessionOf));
}

// In the folder the selection stands on, or at home; none when the user made a session meanwhile.
// It waits, as restored ones do, for its pane's first settled size, so that its program starts at
// the size it is shown at.
void AppDelegate::firstSessionOf(FirstSessionKind::Choice choice) {
    awaitingFirstSession_ = false;
    if (!model_->sessions().empty())
        return;
    const auto projects = model_->projects().grouped({}, model_->workspaceStore().list().current());
    const std::string folder =
        NewSessionDirectory::directory(model_->selection(), projects).value_or(StandardPath::homeFolder());
    if (choice.missing)
        Diagnostics::record(Diagnostics::firstSessionPlain(*choice.missing));
    model_->newSession(folder, choice.kind, std::nullopt, std::nullopt)->awaitingStart = true;
    if (actions_)
        actions_->routines.settle();
}

void AppDelegate::makeUpdater() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    updates_ = ApplicationUpdates::make(InformationList::main(), executable.string(), quitRequest_,
                                        [self = Self(self_)] {
                                            if (const auto held = self.lock())
                                                (*held)->quitFlow_->quitAsked(QuitDecision::Reason::person,
                                                                              UpdateRelaunch::updaterIdentifier);
                                        });
}

void AppDelegate::makeCommandRoad() {
    road_ = std::make_unique<CommandRoad>(*model_, detached_, round_, *menuBar_);
    road_->intercepts.quit.asking = [self = Self(self_)] {
        const auto held = self.lock();
        return held && (*held)->quitFlow_->asking();
    };
    road_->intercepts.quit.answer = [self = Self(self_)](QuitPress press, std::string_view by) {
        if (const auto held = self.lock())
            (*held)->quitFlow_->answer(press, by);
    };
    if (updates_)
        updates_->offerThrough(*menuBar_, road_->dispatch.facts.views);
    sheetActions_ = std::make_unique<SessionSheetActions>(*model_);
    sheetActions_->install(*menuBar_);
    road_->install(*application_, *window_);
    makePalette();
    makeShortcutMap();
    makeActions();
    installSettingsGlue();
}

void AppDelegate::makeActions() {
    actions_ = std::make_unique<SessionActions>(*model_, detached_, round_, *notifier_, road_->dispatch.facts,
                                                road_->windows);
    actions_->reach(*window_, guarded(&AppDelegate::showMainWindow));
    actions_->routines.main.revalidate = [self = Self(self_)] {
        if (const auto held = self.lock())
            (*held)->menuBar_->revalidateSoon();
    };
    actions_->install(*menuBar_);
    makeRowActions();
    projectWorkspaceActions_ = std::make_unique<ProjectWorkspaceActions>(*model_, actions_->routines, road_->windows,
                                                                         FolderChooser::desktop());
    projectWorkspaceActions_->install(*menuBar_);
    // A double click in a project header's name opens its settings.
    window_->sidebar().onOpenProject = [self = Self(self_)](const Uuid& project) {
        if (const auto held = self.lock())
            (*held)->projectWorkspaceActions_->openProjectSettings(project, *(*held)->window_);
    };
    makeWindowActions();
    kindActions_ = std::make_unique<SessionKindActions>(*model_, *actions_, road_->dispatch);
    kindActions_->install(*menuBar_);
    makeFindActions();
}

void AppDelegate::makeMainWindow() {
    window_ = MainWindow::make(*model_, model_->current(), *menuBar_);
    window_->showMainMenu(menuBar_->mainMenuButton());
    // The application forgets a window once it is hidden and would quit with the last one; the
    // main window is only ever hidden, and the program runs on without it.
    application_->hold();
}

void AppDelegate::rejoin(Gtk::Window& window, const std::function<void()>& renewButtons) {
    if (window.get_application())
        return;
    application_->add_window(window);
    renewButtons();
}

void AppDelegate::showMainWindow() {
    rejoin(*window_, [this] { window_->renewButtons(); });
    ShellWindows::bringForward(*window_);
    keptRunning_->withdraw();
}

// The sessions the detached windows show, whether banners are on (the banners themselves are the
// actions'), and the font set's changes drawn in the panes.
void AppDelegate::installModelCallbacks() {
    const Self self(self_);
    model_->detachedPanes = [self] {
        const auto held = self.lock();
        return held ? (*held)->detached_.ids() : std::unordered_set<Uuid>{};
    };
    model_->onWaitingBanners = [self] {
        if (const auto held = self.lock())
            (*held)->notifier_->setBanners((*held)->model_->settings().settings().waitingBanners);
    };
    notifier_->setBanners(model_->settings().settings().waitingBanners);
    model_->onStateNotKept = [self] {
        if (const auto held = self.lock())
            (*held)->unkeptState_->post(StateFile::folder());
    };
    // A font installed or removed may change the family the panes are drawn in.
    TerminalFonts::observeChanges([self] {
        if (const auto held = self.lock())
            (*held)->fontsChanged();
    });
}

// Closing the main window hides it: it is made once and kept for the run, and the application
// runs on while it is hidden.
void AppDelegate::observeWindow(Gtk::Window& window, WindowRound::Window place) {
    if (place.isMain())
        window.signal_close_request().connect(
            [this, &window] {
                window.hide();
                mainWindowClosed();
                return true;
            },
            false);
    window.property_is_active().signal_changed().connect([this, &window, place] { windowActivity(window, place); });
}

void AppDelegate::windowActivity(Gtk::Window& window, WindowRound::Window place) {
    const bool wasActive = anyActive_;
    anyActive_ = false;
    for (const Gtk::Window* each : application_->get_windows())
        anyActive_ = anyActive_ || each->is_active();
    if (!window.is_active())
        return;
    keptRunning_->withdraw();
    static_cast<void>(round_.cameForward(place));
    // The desktop may have changed whether banners can be shown while the program was in the
    // background.
    if (!wasActive)
        notifier_->readPermission();
}

void AppDelegate::reopen() {
    Diagnostics::record(Diagnostics::reopenHeard(std::nullopt, std::nullopt, ReopenSender::other));
    if (bringsTheMainWindowBack(ReopenSender::other))
        showMainWindow();
}

void AppDelegate::shutdown() { willTerminate(); }

void AppDelegate::willTerminate() {
    if (terminated_ || !model_)
        return;
    terminated_ = true;
    if (window_)
        window_->keepTheFrame();
    if (keptRunning_)
        keptRunning_->withdraw();
    // A family browsed in the settings and not yet reported is the user's choice too.
    if (settingsWindow_)
        settingsWindow_->commitFont();
    for (const auto& session : model_->sessions())
        if (session->session.kind != SessionKind::terminal)
            session->readTitle();
    model_->writeState();
    model_->endAll();
    if (inhibitor_)
        inhibitor_->release();
    if (updates_)
        updates_->willTerminate(ending_);
}

// A request to end from the session manager, a service manager or a terminal counts as a log
// out: nobody may be there to answer a question, so the program terminates at once.
void AppDelegate::terminateOnSignals() {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        signalSources_.push_back(g_unix_signal_add(
            signal,
            +[](gpointer data) -> gboolean {
                auto& delegate = *static_cast<AppDelegate*>(data);
                delegate.ending_ = QuitDecision::Reason::logout;
                delegate.terminateNow();
                return G_SOURCE_CONTINUE;
            },
            this));
}

void AppDelegate::terminateNow() {
    if (terminated_)
        return;
    willTerminate();
    application_->quit();
}

void AppDelegate::terminateFor(QuitDecision::Reason reason) {
    ending_ = reason;
    terminateNow();
}

} // namespace lumvane
