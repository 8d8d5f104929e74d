/*
 * Runs the settings window by passing input through one walk object that holds the current section
 * and stop. A key press, a click or a focus change first moves the walk, then reports the wanted
 * value through callbacks or to the updater, and redraw() brings the controls, page and focus back
 * in line with the walk and the settings. The font list keeps its own choice, which can run ahead
 * of the stored family until commitFont() reports it. The content must be built before the stops
 * are wired, and both before the first redraw.
 */
#include "Lumvane/SettingsWindow/SettingsWindow.h"

#include <type_traits>
#include <utility>
#include <variant>

#include <gdkmm/monitor.h>
#include <gdkmm/surface.h>
#include <glibmm/main.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/SettingsWindow/TerminalFonts.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Windows/Surfaces.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

// The font list reads the family from `settings`, because `shown` has already been moved from. A
// caller that passes `installed` replaces the lookup of the machine's families, and an empty list
// still counts as passed.
SettingsWindow::SettingsWindow(AppSettings shown, std::shared_ptr<SettingsUpdates> updater,
                               std::optional<std::vector<std::string>> installed)
    : settings(std::move(shown)), updater_(std::move(updater)),
      fonts_(installed ? std::move(*installed) : TerminalFonts::families(), settings.fontFamily,
             KeyboardLabels::carriedToLatin()) {
    buildContent();
    wireStops();
    refreshKeyLabels();
    // The updater is shared and can outlive the window, so its callback holds only a weak handle,
    // which leads to a pointer to the window.
    if (updater_)
        updater_->changed = [self = Self(self_)] {
            if (const auto held = self.lock())
                (*held)->redraw();
        };
    // The false connects this ahead of GTK's own close handler, so the font is committed and the
    // owner told while the window is still up.
    signal_close_request().connect([this] { return willClose(); }, false);
    property_is_active().signal_changed().connect([this] { showRing(); });
    // A window moved to another monitor is held to that monitor's area for windows.
    signal_realize().connect([this] {
        // A window has no surface until it is realized, so the monitor signal can't be connected
        // in the constructor itself.
        get_surface()->signal_enter_monitor().connect([this](const Glib::RefPtr<Gdk::Monitor>&) { fit(nullptr); });
    });
    // A new interface size fits the window again and rebuilds the foot at the new size.
    InterfaceSize::shared().paint(self_, [](SettingsWindow*& window) {
        // The painter also runs once at registration, so this gives a new window its first fit and
        // redraw. It therefore has to be registered after the content is built and wired.
        window->footDrawn_ = false;
        window->fit(nullptr);
        window->redraw();
    });
}

SettingsWindow::~SettingsWindow() {
    // The stops go before the window: none may still hold the focus, or its loss would be told to
    // a stop half destroyed.
    unset_focus();
    // The timer's callback holds a bare pointer to the window and would run on a destroyed one.
    rest_.disconnect();
    if (updater_)
        updater_->changed = nullptr;
}

void SettingsWindow::show(Gtk::Window* from) {
    // A window just hidden may still read as active until the desktop says otherwise.
    if (get_visible() && is_active())
        return;
    // Fitting comes before presenting, so the window appears at its size. The redraw comes after,
    // because reading the notification permission depends on the window being visible.
    fit(from);
    present();
    redraw();
}

void SettingsWindow::renewButtons() { WindowBackdrop::renew(controls_, controlsLayout); }

void SettingsWindow::land(SettingsWalk::Section section, Gtk::Window* from) {
    // The walk moves first so that show() already draws the wanted section. The redraw afterwards
    // is for a window that is visible and active, where show() returns without drawing.
    static_cast<void>(walk_.land(section, resetAvailable(), updateControls()));
    show(from);
    redraw();
}

bool SettingsWindow::pressedEscape(const KeyPress& press) {
    // On the font stop the list has first claim on Escape. Only an answer other than swallowed or
    // cleared goes on to close the window.
    if (walk_.stop == SettingsWalk::Stop::font && press.code) {
        // While an input method is composing, Escape belongs to it, so the press is passed on and
        // neither the filter nor the window changes.
        if (picker_.holdsMarkedText())
            return false;
        switch (fonts_.press(*press.code, press.held, press.isRepeat)) {
        case FontList::Answer::swallowed: return true;
        case FontList::Answer::cleared:
            commitFont();
            redraw();
            return true;
        default: break;
        }
    }
    // Holding Escape never closes the window.
    if (press.isRepeat)
        return true;
    closeWindow();
    return true;
}

void SettingsWindow::commitFont() {
    // Cancelled before reporting, so the timer can't commit a second time, and a
    // storedFamilyChanged() made from within the callback isn't held back as if the user were
    // still browsing.
    rest_.disconnect();
    if (fonts_.chosen() != settings.fontFamily && setFontFamily)
        setFontFamily(fonts_.chosen());
}

void SettingsWindow::refreshKeyLabels() {
    const KeyLabels& labels = KeyboardLabels::current();
    const Keymap& keys = Keymap::standard();
    std::string sizeKeys;
    // An action without a key is left out along with its separator: with keys for two of the
    // three, the text is two labels with one en space between them.
    for (const Action action : {Action::smallerText, Action::biggerText, Action::actualSize})
        if (const auto key = keys[action])
            sizeKeys += (sizeKeys.empty() ? "" : "\u2002") + labels.text(*key);
    chords_.set_text(sizeKeys);
    const auto waiting = keys[Action::goToWaitingSession];
    const std::string note = WaitingNotice::eitherWay(waiting ? labels.text(*waiting) : "");
    bannersNote_.set_text(note);
    fonts_.charactersChanged(KeyboardLabels::carriedToLatin());
    if (fonts_.hasFilter())
        redraw();
}

void SettingsWindow::storedFamilyChanged() {
    // A running timer means the user is still browsing. The stored family then stays out of the
    // list, and commitFont() later compares the browsed one with it.
    if (!rest_.connected())
        fonts_.storedChanged(settings.fontFamily);
}

void SettingsWindow::installedFontsChanged() {
    picker_.rows().forgetFaces();
    // Asked for outright, because the list skips drawing when its rows and lit row are unchanged,
    // and the same family names may now have other faces.
    picker_.rows().queue_draw();
    fonts_.installedChanged(TerminalFonts::families());
    redraw();
}

bool SettingsWindow::resetAvailable() const {
    // Judged by the chosen family, not the stored one: with every setting at its default, arrowing
    // to another family makes the reset available at once, before the timer reports it.
    AppSettings shown = settings;
    shown.fontFamily = fonts_.chosen();
    return !shown.appearanceIsDefault();
}

UpdateControls SettingsWindow::updateControls() const {
    return updater_ ? updater_->controls() : UpdateControls::unavailable;
}

// Stops -------------------------------------------------------------------------------------------

template <typename Stop>
void SettingsWindow::wireKeys(Stop& stop, SettingsWalk::Stop place) {
    const Self self(self_);
    // The answer is true even when the window is gone, so a key pressed on one of these stops goes
    // no further.
    stop.pressed = [self](const LocalKeyboardView::Press& press) {
        if (const auto held = self.lock())
            static_cast<void>((*held)->pressed(press));
        return true;
    };
    stop.focusChanged = [self, place](bool gained) {
        if (const auto held = self.lock())
            (*held)->stopTookFocus(place, gained);
    };
}

void SettingsWindow::wireStops() {
    using Stop = SettingsWalk::Stop;
    wireKeys(list_, Stop::list);
    wireKeys(stepper_, Stop::textSize);
    wireKeys(scaleControl_, Stop::interfaceScale);
    wireKeys(reset_, Stop::reset);
    wireKeys(bannersSwitch_, Stop::banners);
    wireKeys(automaticSwitch_, Stop::checkAutomatically);
    wireKeys(checkNow_, Stop::checkNow);
    wirePicker();
    // Every callback is the window's own member's: the controls go with the window. A control's
    // report first moves the walk to it, then acts, then redraws.
    const auto acting = [this](Stop stop, auto act) {
        // The variable argument list lets one wrapper serve both kinds of callback: a switch
        // passes its bool on to `act`, a button passes nothing.
        return [this, stop, act](auto... value) {
            walkTo(stop);
            act(value...);
            redraw();
        };
    };
    list_.choose = [this](SettingsWalk::Section section) {
        static_cast<void>(walk_.choose(section));
        redraw();
    };
    bannersSwitch_.change = acting(Stop::banners, [this](bool on) { reportBanners(on); });
    automaticSwitch_.change = acting(Stop::checkAutomatically, [this](bool on) { setAutomaticChecks(on); });
    checkNow_.press = acting(Stop::checkNow, [this] { checkForUpdates(); });
    stepper_.change = acting(Stop::textSize, [this](TerminalTextSize size) { reportTextSize(size); });
    scaleControl_.change = acting(Stop::interfaceScale, [this](InterfaceScale scale) { reportScale(scale); });
    reset_.press = acting(Stop::reset, [this] { resetEverything(); });
}

void SettingsWindow::wirePicker() {
    picker_.field().focused = [this] { stopTookFocus(SettingsWalk::Stop::font, true); };
    picker_.pressed = [this](const LocalKeyboardView::Press& press) { return fontPressed(press); };
    picker_.edited = [this](const std::string& text) {
        // The walk must be on the font stop before the redraw, which otherwise commits the family
        // and makes the list leave. A changed filter is not committed here.
        walkTo(SettingsWalk::Stop::font);
        fonts_.setFilter(text);
        redraw();
    };
    picker_.pick = [this](const FontList::Row& row) {
        walkTo(SettingsWalk::Stop::font);
        static_cast<void>(fonts_.use(row));
        // A picked row is a decision, so it is reported without the wait that arrowing has.
        commitFont();
        redraw();
    };
}

void SettingsWindow::walkTo(SettingsWalk::Stop stop) {
    static_cast<void>(walk_.focus(stop, resetAvailable(), updateControls()));
}

void SettingsWindow::stopTookFocus(SettingsWalk::Stop stop, bool gained) {
    // This also ends the loop with focusStop(): the focus it grabs is reported back here, finds
    // the walk already on that stop and causes no further redraw.
    if (!gained || walk_.stop == stop)
        return;
    walkTo(stop);
    redraw();
}

bool SettingsWindow::pressed(const LocalKeyboardView::Press& press) {
    // A key whose position has no code changes nothing but still counts as taken.
    const auto answer = press.code ? walk_.press(*press.code, press.held, press.isRepeat, resetAvailable(),
                                                 updateControls())
                                   : SettingsWalk::Answer::swallowed();
    carryOut(answer);
    redraw();
    return true;
}

void SettingsWindow::carryOut(const SettingsWalk::Answer& answer) {
    using Answer = SettingsWalk::Answer;
    // Toggles and steps start from the stored settings, not from what a control shows. Answers
    // without a branch do nothing. Without an updater the automatic toggle works out to false,
    // which setAutomaticChecks() then ignores.
    std::visit(
        [&](const auto& asked) {
            using Asked = std::decay_t<decltype(asked)>;
            if constexpr (std::is_same_v<Asked, Answer::Banners>)
                reportBanners(asked.on);
            else if constexpr (std::is_same_v<Asked, Answer::ToggleBanners>)
                reportBanners(!settings.waitingBanners);
            else if constexpr (std::is_same_v<Asked, Answer::AutomaticChecks>)
                setAutomaticChecks(asked.on);
            else if constexpr (std::is_same_v<Asked, Answer::ToggleAutomaticChecks>)
                setAutomaticChecks(updater_ && !updater_->controller.automaticallyChecksForUpdates());
            else if constexpr (std::is_same_v<Asked, Answer::Smaller>)
                reportTextSize(settings.textSize.smaller());
            else if constexpr (std::is_same_v<Asked, Answer::Bigger>)
                reportTextSize(settings.textSize.bigger());
            else if constexpr (std::is_same_v<Asked, Answer::ScaleDown>)
                reportScale(settings.interfaceScale.smaller());
            else if constexpr (std::is_same_v<Asked, Answer::ScaleUp>)
                reportScale(settings.interfaceScale.bigger());
            else if constexpr (std::is_same_v<Asked, Answer::Reset>)
                resetEverything();
            else if constexpr (std::is_same_v<Asked, Answer::CheckNow>)
                checkForUpdates();
            else if constexpr (std::is_same_v<Asked, Answer::Close>)
                closeWindow();
        },
        answer.value);
}

void SettingsWindow::reportTextSize(TerminalTextSize size) {
    // A step past either end gives the same size again and is dropped here, so the owner hears of
    // real changes only.
    if (size != settings.textSize && setTextSize)
        setTextSize(size);
}

void SettingsWindow::reportScale(InterfaceScale scale) {
    if (scale != settings.interfaceScale && setInterfaceScale)
        setInterfaceScale(scale);
}

void SettingsWindow::reportBanners(bool on) {
    // Not compared with the stored value, unlike the sizes, so a repeated value reaches the owner
    // too.
    if (setWaitingBanners)
        setWaitingBanners(on);
}

bool SettingsWindow::fontPressed(const LocalKeyboardView::Press& press) {
    if (!press.code)
        return false;
    switch (fonts_.press(*press.code, press.held, press.isRepeat)) {
    // False leaves the key to the text field, which types or edits with it.
    case FontList::Answer::field: return false;
    case FontList::Answer::swallowed: break;
    case FontList::Answer::browsed: restFont(); break;
    case FontList::Answer::used:
    case FontList::Answer::cleared: commitFont(); break;
    // pressed() redraws by itself, so this returns directly.
    case FontList::Answer::walk: return pressed(press);
    }
    redraw();
    return true;
}

// Arrowing through the families shows each in the sample at once; only the one the user rests
// on reaches the model, so the panes are not measured and drawn again for every key.
void SettingsWindow::restFont() {
    // Each arrow key starts the wait afresh: three families passed quickly give one report, of the
    // third. Leaving the font stop or closing the window commits without waiting.
    rest_.disconnect();
    rest_ = Glib::signal_timeout().connect(
        [this] {
            commitFont();
            return false;
        },
        restMilliseconds);
}

void SettingsWindow::resetEverything() {
    // Stopped first, so no wait begun while browsing runs out after the reset.
    rest_.disconnect();
    fonts_.reset();
    if (resetAppearance)
        resetAppearance();
}

void SettingsWindow::setAutomaticChecks(bool on) {
    if (updater_ && updater_->controller.automaticallyChecksForUpdates() != on)
        updater_->controller.setAutomaticallyChecksForUpdates(on);
}

void SettingsWindow::checkForUpdates() {
    // Asked again at the moment of acting, since the updater's state may have moved on since the
    // button was last drawn.
    if (updater_ && updater_->controller.canCheckForUpdates())
        updater_->controller.checkForUpdates();
}

void SettingsWindow::closeWindow() {
    if (endSheet)
        endSheet();
    close();
}

bool SettingsWindow::willClose() {
    // Reports a family still waiting on the timer, which must happen before the list leaves its
    // browsing.
    commitFont();
    fonts_.leave();
    // Cleared so that the next opening on the notifications page reads the permission again.
    notificationsShowing_ = false;
    if (onClose)
        onClose(is_active());
    // Hidden, not destroyed: the next opening finds the same window.
    return false;
}

// Redrawing ---------------------------------------------------------------------------------------

void SettingsWindow::redraw() {
    const bool reset = resetAvailable();
    const UpdateControls updates = updateControls();
    // Settling comes first because everything below reads the section and the stop from the walk.
    static_cast<void>(walk_.settle(reset, updates));
    if (walk_.stop != SettingsWalk::Stop::font) {
        commitFont();
        fonts_.leave();
    }
    list_.show(walk_.section);
    heading_.set_text(std::string(title(walk_.section)));
    appearance_.set_visible(walk_.section == SettingsWalk::Section::appearance);
    notifications_.set_visible(walk_.section == SettingsWalk::Section::notifications);
    updates_.set_visible(walk_.section == SettingsWalk::Section::updates);
    redrawAppearance();
    redrawNotifications();
    redrawUpdates();
    layoutPage();
    redrawFoot();
    // Last, because a stop takes the focus only once it is available, and its page has to be
    // showing and laid out before it is scrolled to.
    focusStop();
}

void SettingsWindow::redrawNotifications() {
    bannersSwitch_.show(settings.waitingBanners);
    const auto note = permission ? WaitingNotice::note(*permission, settings.waitingBanners) : std::nullopt;
    permissionNote_.set_text(note.value_or(""));
    // An unknown permission compares as not refused.
    const bool refused = permission == WaitingNotice::Permission::refused;
    Surfaces::ink(permissionNote_, Surfaces::label(refused ? 0 : 1));
    permissionNote_.set_visible(note.has_value());
    permissionLine_.set_visible(note.has_value());
    // Each time the page comes into view the permission is read once.
    const bool showing = get_visible() && walk_.section == SettingsWalk::Section::notifications;
    // Redraws follow every key, so the flag limits the read to the moment the page appears.
    if (showing && !notificationsShowing_ && readPermission)
        readPermission();
    notificationsShowing_ = showing;
}

void SettingsWindow::redrawUpdates() {
    const UpdateControls updates = updateControls();
    const bool unavailable = updates == UpdateControls::unavailable;
    Surfaces::ink(automaticLabel_, Surfaces::label(unavailable ? 2 : 0));
    automaticSwitch_.show(updater_ && updater_->controller.automaticallyChecksForUpdates());
    automaticSwitch_.setAvailable(!unavailable);
    // While a check runs the button is unavailable and the note shows, but the automatic switch
    // stays usable.
    checkNow_.setAvailable(updates == UpdateControls::ready);
    checkingNote_.set_visible(updates == UpdateControls::checking);
}

Gtk::Widget& SettingsWindow::viewOf(SettingsWalk::Stop stop) {
    using Stop = SettingsWalk::Stop;
    switch (stop) {
    case Stop::list: return list_;
    // The text field takes the focus, not the picker around it.
    case Stop::font: return picker_.field();
    case Stop::textSize: return stepper_;
    case Stop::interfaceScale: return scaleControl_;
    case Stop::reset: return reset_;
    case Stop::banners: return bannersSwitch_;
    case Stop::checkAutomatically: return automaticSwitch_;
    case Stop::checkNow: return checkNow_;
    }
    return list_;
}

void SettingsWindow::focusStop() {
    Gtk::Widget& view = viewOf(walk_.stop);
    // Grabbing the focus again would make GTK select the filter text, and the next letter typed
    // would replace it.
    const bool pickerHolds = walk_.stop == SettingsWalk::Stop::font && picker_.holdsKeyboard();
    if (!pickerHolds && !view.has_focus())
        view.grab_focus();
    showRing();
    // The section list is left out, and for the font the whole picker is brought into view, not
    // just its field.
    if (walk_.stop != SettingsWalk::Stop::list)
        scrollIntoView(walk_.stop == SettingsWalk::Stop::font ? picker_ : view);
}

void SettingsWindow::showRing() { picker_.setRinged(walk_.stop == SettingsWalk::Stop::font && is_active()); }

// The page's frames are known before GTK allocates them, so the view is scrolled by them.
void SettingsWindow::scrollIntoView(Gtk::Widget& view) {
    const auto found = pageFrames_.find(&view);
    if (found == pageFrames_.end())
        return;
    const double top = found->second.y, bottom = top + found->second.height;
    const auto adjustment = scroll_.get_vadjustment();
    const double shown = adjustment->get_page_size();
    // Scrolls no further than needed. With 300 in view from 100, a view from 380 to 440 moves the
    // page to 140, and one starting at 40 moves it to 40. A page size of zero means there is no
    // height to measure against yet.
    if (top < adjustment->get_value())
        adjustment->set_value(top);
    else if (shown > 0 && bottom > adjustment->get_value() + shown)
        adjustment->set_value(bottom - shown);
}

} // namespace lumvane
