// The delegate's glue of the quit flow: what the flow reads of the model and the windows, and the
// Quit action.

#include "Lumvane/Shell/AppDelegate.h"

#include <giomm/simpleaction.h>

#include "Lumvane/Shell/ShellWindows.h"

namespace lumvane {

void AppDelegate::makeQuitFlow() {
    quitFlow_ = std::make_unique<QuitFlow>(quitRequest_, quitHooks());
    if (updates_) {
        quitFlow_->relaunchThrough(updates_->relaunch());
        updates_->reconsider = [self = Self(self_)] {
            if (const auto held = self.lock())
                (*held)->quitFlow_->reconsider();
        };
    }
    menuBar_->fill(Action::quit, [self = Self(self_)](const CommandInvocation&, const ChordFront::Target&) {
        if (const auto held = self.lock())
            (*held)->quitFlow_->quitCommand();
    });
    // The kept-running notice's way back.
    auto open = Gio::SimpleAction::create(KeptRunningNotice::openAction);
    open->signal_activate().connect([self = Self(self_)](const Glib::VariantBase&) {
        if (const auto held = self.lock(); held && (*held)->window_)
            (*held)->showMainWindow();
    });
    application_->add_action(open);
}

SessionCensus::QuitLoss AppDelegate::quitLoss() const { return model_->census().quitLoss(model_->activity()); }

bool AppDelegate::showsAWindow() const {
    for (const Gtk::Window* window : application_->get_windows())
        if (window->get_visible())
            return true;
    return false;
}

void AppDelegate::mainWindowClosed() {
    if (showsAWindow())
        return;
    if (quitLoss().running == 0)
        quitFlow_->quitCommand();
    else
        noticeWhatRunsOn();
}

void AppDelegate::noticeWhatRunsOn() {
    const std::size_t running = showsAWindow() ? 0 : quitLoss().running;
    if (running > 0)
        keptRunning_->post(running);
}

// Every hook holds the delegate weakly; the road and the main window are found through it, since
// the flow is made before them.
QuitFlow::Hooks AppDelegate::quitHooks() {
    const Self self(self_);
    QuitFlow::Hooks hooks;
    hooks.loss = [self] {
        const auto held = self.lock();
        return held ? (*held)->quitLoss() : SessionCensus::QuitLoss::none();
    };
    hooks.question = [self](std::string_view verb) {
        const auto held = self.lock();
        if (!held)
            return QuitQuestion({}, verb);
        const AppModel& model = *(*held)->model_;
        return model.census().quitQuestion(model.activity(), model.projects(), model.workspaceStore().list(), verb);
    };
    hooks.activeSettings = [self]() -> Gtk::Window* {
        const auto held = self.lock();
        Gtk::Window* settings = held && (*held)->road_ ? (*held)->road_->windows.settings.get() : nullptr;
        return settings != nullptr && ShellWindows::inFront(*settings) ? settings : nullptr;
    };
    hooks.main = [self]() -> Gtk::Window* {
        const auto held = self.lock();
        return held ? (*held)->window_.get() : nullptr;
    };
    hooks.showMain = guarded(&AppDelegate::showMainWindow);
    hooks.hideMap = [self] {
        const auto held = self.lock();
        if (!held || !(*held)->road_)
            return;
        const auto& map = (*held)->road_->intercepts.map;
        if (map.isShowing && map.isShowing() && map.hide)
            map.hide();
    };
    // The sheet's window joins the application, so the key road sees its keys first.
    hooks.opened = [self](Gtk::Window& sheet) {
        if (const auto held = self.lock())
            (*held)->application_->add_window(sheet);
    };
    hooks.sheetInFront = [self] {
        const auto held = self.lock();
        return held && (*held)->road_ && (*held)->road_->windows.panelInFront();
    };
    hooks.dismissSheets = &AppDelegate::dismissSheets;
    // A no with the main window hidden again leaves the program running without a window.
    hooks.settled = [self] {
        if (const auto held = self.lock())
            (*held)->noticeWhatRunsOn();
    };
    hooks.terminate = [self](QuitDecision::Reason reason) {
        if (const auto held = self.lock())
            (*held)->terminateFor(reason);
    };
    return hooks;
}

// GTK answers the session manager's query itself once the application was told; when it quits the
// application on the end of the session, the shutdown runs everything before the end.
void AppDelegate::followTheSystemsEnd() {
    application_->property_register_session() = true;
    application_->signal_query_end().connect([self = Self(self_)] {
        if (const auto held = self.lock())
            (*held)->sessionEnding();
    });
}

void AppDelegate::sessionEnding() {
    if (quitFlow_)
        quitFlow_->quitAsked(QuitDecision::Reason::logout, std::nullopt);
    else
        terminateFor(QuitDecision::Reason::logout);
}

void AppDelegate::shuttingDown() { quitFlow_->quitAsked(QuitDecision::Reason::shutdown, std::nullopt); }

// A sheet closed as its window's close button would: each ends itself without an answer.
void AppDelegate::dismissSheets() {
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (window->get_visible() && window->get_modal() && window->get_transient_for() != nullptr)
            window->close();
}

} // namespace lumvane
