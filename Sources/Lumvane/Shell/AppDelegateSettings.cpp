// The delegate's glue of the settings window: made on the first request, shown by the Settings
// command and the palette's pages, fed the model's settings and the notifier's permission, and
// seen by the key road before the key map.

#include <gdkmm/toplevel.h>
#include <glibmm/main.h>

#include "Lumvane/Shell/AppDelegate.h"
#include "Lumvane/Shell/ShellWindows.h"

namespace lumvane {

namespace {

// Minimising is a state of the window's toplevel surface, so it is asked there. A window with no
// surface yet casts to null and counts as not minimised. The state is a set of flags, so the one
// bit is masked out: a window that is minimised and also maximised still gives true.
bool isMinimised(Gtk::Window& window) {
    const auto surface = window.get_surface();
    const auto top = std::dynamic_pointer_cast<Gdk::Toplevel>(surface);
    return top && (top->get_state() & Gdk::Toplevel::State::MINIMIZED) == Gdk::Toplevel::State::MINIMIZED;
}

// Both tests are needed, because a minimised window still reports itself visible. A null window
// gives false, so callers may pass an expired weak handle's result directly.
bool showsUnminimised(Gtk::Window* window) { return window && window->get_visible() && !isMinimised(*window); }

} // namespace

// Runs once the menu bar, palette content, key road, model and notifier exist, since it sets hooks
// on all of them. The settings window is not made here, so each hook that touches it tests for it
// first. The hooks hold the delegate weakly: one called after the delegate is gone does nothing or
// answers false.
void AppDelegate::installSettingsGlue() {
    const Self self(self_);
    menuBar_->fill(Action::settings, [self](const CommandInvocation& invocation, const ChordFront::Target&) {
        if (const auto held = self.lock())
            (*held)->showSettings(&invocation);
    });
    paletteContent_->openSettings = [self](SettingsWalk::Section section, const CommandInvocation& invocation) {
        if (const auto held = self.lock())
            (*held)->landSettings(section, invocation);
    };
    // isActive demands that the window is in front. The other three hooks only ask that it has
    // been made.
    auto& slot = road_->intercepts.settings;
    slot.isActive = [self] {
        const auto held = self.lock();
        return held && (*held)->settingsWindow_ && ShellWindows::inFront(*(*held)->settingsWindow_);
    };
    slot.composing = [self] {
        const auto held = self.lock();
        return held && (*held)->settingsWindow_ && (*held)->settingsWindow_->picker().holdsMarkedText();
    };
    // Time and code together identify one key press, which lets the picker match a composition to
    // the key that caused it.
    slot.stampComposition = [self](const KeyPress& press) {
        if (const auto held = self.lock(); held && (*held)->settingsWindow_)
            (*held)->settingsWindow_->picker().compositionTime = SettingsFontPicker::KeyStamp{press.time, press.code};
    };
    slot.pressedEscape = [self](const KeyPress& press) {
        const auto held = self.lock();
        return held && (*held)->settingsWindow_ && (*held)->settingsWindow_->pressedEscape(press);
    };
    // The main window's own text-size hook stays first.
    model_->onTextSize = [self, before = std::move(model_->onTextSize)] {
        if (before)
            before();
        if (const auto held = self.lock())
            (*held)->settingsChanged();
    };
    model_->onInterfaceScale = guarded(&AppDelegate::settingsChanged);
    model_->onWaitingBanners = [self, before = std::move(model_->onWaitingBanners)] {
        if (before)
            before();
        if (const auto held = self.lock())
            (*held)->settingsChanged();
    };
    // An answer that comes before the window is made can be dropped here, as makeSettingsWindow()
    // reads the notifier's permission itself.
    notifier_->onPermission = [self] {
        const auto held = self.lock();
        if (!held || !(*held)->settingsWindow_)
            return;
        (*held)->settingsWindow_->permission = (*held)->notifier_->permission();
        (*held)->settingsWindow_->redraw();
    };
}

// Makes the window on the first call and returns the same one afterwards, so its hooks are wired
// once. It does not put the window on screen; callers do that with show() or land().
SettingsWindow& AppDelegate::makeSettingsWindow() {
    if (settingsWindow_)
        return *settingsWindow_;
    // Without an updater the bridge is null.
    settingsWindow_ = std::make_unique<SettingsWindow>(model_->settings().settings(),
                                                       updates_ ? updates_->bridge() : nullptr);
    SettingsWindow& shown = *settingsWindow_;
    const Self self(self_);
    // Turns a model setter into a hook: a value v given to shown.setTextSize ends as
    // model_->setTextSize(v), or nowhere once the delegate is gone. Values are taken by copy.
    const auto model = [self](auto operation) {
        return [self, operation](auto... value) {
            if (const auto held = self.lock())
                ((*held)->model_.get()->*operation)(value...);
        };
    };
    shown.onClose = [self](bool wasKey) {
        if (const auto held = self.lock())
            (*held)->settingsClosed(wasKey);
    };
    shown.setTextSize = model(&AppModel::setTextSize);
    shown.setFontFamily = [self](std::optional<std::string> family) {
        if (const auto held = self.lock())
            (*held)->model_->setFontFamily(family);
    };
    shown.setInterfaceScale = model(&AppModel::setInterfaceScale);
    shown.resetAppearance = model(&AppModel::resetAppearance);
    shown.setWaitingBanners = model(&AppModel::setWaitingBanners);
    shown.readPermission = [self] {
        if (const auto held = self.lock())
            (*held)->notifier_->readPermission();
    };
    // A palette over the settings window ends unanswered before it closes. The quit question is
    // no sheet of this window's to end: only the key road answers it.
    shown.endSheet = [self] {
        const auto held = self.lock();
        if (!held || !(*held)->palette_ || !(*held)->palette_->sheet())
            return;
        // The palette may lie over another window. Its sheet is ended only when the window it
        // covers is this one, so closing the settings leaves a palette over the main window open.
        SheetHost& host = (*held)->palette_->sheet()->host();
        if (host.covered() == (*held)->settingsWindow_.get())
            host.end();
    };
    // Permission is set before the redraw below, so the first drawing already shows it.
    shown.permission = notifier_->permission();
    application_->add_window(shown);
    // The road gets a weak handle only; settingsWindow_ stays the owner.
    road_->windows.settings = WeakWidget<Gtk::Window>(shown);
    observeWindow(shown, WindowRound::Window::settings());
    shown.redraw();
    return shown;
}

// The invoking window, else the main window while it is open.
Gtk::Window* AppDelegate::settingsInvoker(const CommandInvocation* invocation) {
    // The invocation's window is a weak handle too: if that window has gone since the command was
    // given, the main window is tried next. The result is null when that is closed or hidden as
    // well.
    if (Gtk::Window* from = invocation ? invocation->window.get() : nullptr)
        return from;
    return window_ && window_->get_visible() ? window_.get() : nullptr;
}

SettingsWindow& AppDelegate::settingsWindowToShow() {
    SettingsWindow& shown = makeSettingsWindow();
    rejoin(shown, [&shown] { shown.renewButtons(); });
    return shown;
}

// The command does nothing while a panel is in front. The test comes before
// settingsWindowToShow(), so a refused request does not make the window either.
void AppDelegate::showSettings(const CommandInvocation* invocation) {
    if (road_->windows.panelInFront())
        return;
    settingsWindowToShow().show(settingsInvoker(invocation));
}

// Opens the window at one section for the palette. Unlike showSettings() it does not ask whether a
// panel is in front.
void AppDelegate::landSettings(SettingsWalk::Section section, const CommandInvocation& invocation) {
    settingsWindowToShow().land(section, settingsInvoker(&invocation));
}

// Passes the model's stored settings on to the window. With no window there is nothing to do, as
// one made later starts from the model's settings of that moment.
void AppDelegate::settingsChanged() {
    if (!settingsWindow_)
        return;
    // The new settings go in first, so that the two calls below work with them and not with the
    // previous ones.
    settingsWindow_->settings = model_->settings().settings();
    settingsWindow_->storedFamilyChanged();
    settingsWindow_->redraw();
}

// The panes are redrawn whether or not the settings window exists.
void AppDelegate::fontsChanged() {
    model_->drawPanes(false);
    if (settingsWindow_)
        settingsWindow_->installedFontsChanged();
}

// The keyboard goes back to the window that had it before the settings, once the settings window
// has gone from the screen; not when it came back meanwhile.
void AppDelegate::settingsClosed(bool wasKey) {
    // Copied out before round_ is told of the closing, so the idle callback keeps the window that
    // was recorded while the settings were still open.
    const WindowRound::Window previous = round_.keyBeforeSettings;
    static_cast<void>(round_.settingsClosed());
    // A settings window closed without the keyboard must not pull it away from the window that has
    // it now.
    if (!wasKey)
        return;
    Glib::signal_idle().connect_once([self = Self(self_), previous] {
        if (const auto held = self.lock())
            (*held)->keyboardAfterSettings(previous);
    });
}

void AppDelegate::keyboardAfterSettings(const WindowRound::Window& previous) {
    // The settings may have been opened again between the closing and this idle call; the keyboard
    // then stays with them.
    if (settingsWindow_ && settingsWindow_->get_visible())
        return;
    // round_ chooses the window, and isShowing() tells it which ones are on screen. No answer
    // means that no window is brought forward.
    const auto next = round_.keyboardAfterSettings(
        previous, [this](const WindowRound::Window& window) { return isShowing(window); });
    if (!next)
        return;
    // A session is looked up again by its id, as its window can have closed since. The map entry
    // may also outlive the widget, hence the second test on the weak handle.
    if (next->isMain())
        showMainWindow();
    else if (const auto* session = next->asSession())
        if (const auto found = road_->windows.sessions.find(session->id); found != road_->windows.sessions.end())
            if (Gtk::Window* shown = found->second.window.get())
                shown->present();
}

// True for a main or session window that is visible and not minimised. Other kinds, the settings
// window among them, give false, as does a session with no entry in the map.
bool AppDelegate::isShowing(const WindowRound::Window& window) {
    if (window.isMain())
        return showsUnminimised(window_.get());
    if (const auto* session = window.asSession()) {
        const auto found = road_->windows.sessions.find(session->id);
        return found != road_->windows.sessions.end() && showsUnminimised(found->second.window.get());
    }
    return false;
}

} // namespace lumvane
