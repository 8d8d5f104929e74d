/*
 * Runs one find at a time in a pane's terminal, from open to dismiss. open records the session,
 * strip, window and terminal layout it starts from; later steps compare the present with that
 * record through valid and dismiss the find when it no longer holds. Edits, searches and
 * invalidations change state_ and then hand it to the bar to show. The window watches and the
 * ending_ flag matter to the order of calls, since moving the focus or removing the bar can call
 * back into this class.
 */
#include "Lumvane/Windows/TerminalFindController.h"

#include <algorithm>
#include <chrono>
#include <variant>

#include <glibmm/main.h>

#include "Lumvane/Windows/FixtureFindReceipt.h"
#include "Lumvane/Windows/JoinedPaneView.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Foundation/Overloaded.h"

namespace lumvane {

namespace {

// Counted from an arbitrary start, so just the difference of two readings means anything; the
// steady clock is not moved by changes of the system time.
double uptimeSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const GtkWidget* rootOf(const Gtk::Widget& widget) {
    return GTK_WIDGET(gtk_widget_get_root(const_cast<GtkWidget*>(widget.gobj())));
}

} // namespace

TerminalFindController::TerminalFindController(JoinedPaneView& host) : host_(host) {
    // The controller outlives none of its bar's callbacks: the bar is its own member.
    bar_.onEdit = [this](const std::string& query) { edit(query); };
    bar_.onSearch = [this](TerminalFind::Direction direction) { search(direction); };
    // Closing from the bar hands the keyboard back to the terminal; the other ways of ending in
    // the watches pass false, as the focus already has somewhere to go.
    bar_.onClose = [this] { dismiss(true); };
}

// The window can outlive this object, and the handlers connected to it capture this.
TerminalFindController::~TerminalFindController() { unwatch(); }

bool TerminalFindController::valid() const { return validIn(entryWindow_.get()); }

// Every step checks this, some twice, so it compares the C instances: wrapping each parent and
// root into its C++ object would cost more than the rest of the check.
bool TerminalFindController::validIn(const Gtk::Window* window) const {
    const auto session = session_.lock();
    if (!session || !state_ || window == nullptr)
        return false;
    // Built from present values and compared with the identity stored at open, so a change of
    // session, host or find generation ends the find.
    const TerminalFind::Identity now{session->session.id, host_.host(), host_.findGeneration()};
    const auto& terminal = *session->terminal();
    // Gtk::Window has its own gobj returning a GtkWindow; the qualified call gives the GtkWidget
    // that the roots are compared with.
    const GtkWidget* entry = window->Gtk::Widget::gobj();
    const auto& tree = host_.tree();
    return state_->identity() == now && gtk_widget_get_parent(const_cast<GtkWidget*>(terminal.gobj())) == host_.gobj() &&
           rootOf(terminal) == entry && rootOf(host_) == entry && tree && tree->focus == session->session.id &&
           !session->session.isStopped && terminal.is_visible() && terminal.startGeneration() == startGeneration_ &&
           window->get_visible() && window->is_active();
}

bool TerminalFindController::barHoldsTheKeys() const { return barHoldsTheKeysOf(entryWindow_.get()); }

bool TerminalFindController::barHoldsTheKeysOf(const Gtk::Window* window) const {
    return window != nullptr && bar_.owns(window->get_focus());
}

bool TerminalFindController::ownsInput() const { return valid() && barHoldsTheKeys(); }

// ownsInput comes first because it proves that state_ holds a value before the query is read.
bool TerminalFindController::hasQuery() const { return ownsInput() && !state_->query().empty(); }

void TerminalFindController::open(const std::shared_ptr<TerminalSession>& session, PaneStripView& strip) {
    auto* window = dynamic_cast<Gtk::Window*>(host_.get_root());
    const auto& tree = host_.tree();
    if (window == nullptr || !window->is_active() || !tree || tree->focus != session->session.id)
        return;
    auto& terminal = *session->terminal();
    const bool visible = terminal.is_visible() && terminal.get_parent() == &host_;
    if (TerminalFind::refusal(visible, session->session.isStopped, host_.findWidth(session->session.id)))
        return;
    // The same find is still good, so it keeps its query and results and just takes the keyboard
    // again.
    if (valid() && session_.lock() == session) {
        bar_.focusField();
        return;
    }
    // An earlier find is ended while session_ and strip_ still point to it; overwriting them first
    // would leave its bar on the old strip. The focus is not restored, since the field is about to
    // take it.
    dismiss(false);
    session_ = session;
    strip_ = WeakWidget<PaneStripView>(strip);
    entryWindow_ = WeakWidget<Gtk::Window>(*window);
    startGeneration_ = terminal.startGeneration();
    receipt("before-open");
    state_.emplace(TerminalFind::Identity{session->session.id, host_.host(), host_.findGeneration()});
    alternate_ = terminal.alternateScreen();
    // The starting geometry and grid are recorded so that the next layout does not take an
    // unchanged terminal for a resized one.
    lastGeometry_ = ManualLayout::frameOf(terminal);
    lastGrid_ = std::array{terminal.columns(), terminal.rows()};
    terminal.clearFind();
    // shared_from_this needs the controller to be owned by a shared_ptr already.
    session->findController = shared_from_this();
    // The bar must be in the window before focusField below, as a widget outside it cannot take
    // the focus.
    strip.setFindBar(&bar_);
    bar_.clear();
    bar_.update(state_);
    bar_.refreshKeyLabels();
    strip.queue_allocate();
    bar_.focusField();
    // Watching starts after the focus has moved into the field, so that this move does not set off
    // the watches itself.
    watch(*window);
    receipt("opened");
}

void TerminalFindController::dismiss(bool restoringFocus) {
    // Taking the bar off the strip can move the focus, which reaches windowUpdated and comes back
    // here while state_ is still set; ending_ stops that second pass.
    if (!state_ || ending_)
        return;
    ending_ = true;
    // Decided before anything is taken apart, because valid needs state_ and the bar holds the
    // keys just while it is in the window.
    const bool restoring = restoringFocus && valid() && barHoldsTheKeys();
    receipt("before-dismiss");
    const auto session = session_.lock();
    if (session)
        session->terminal()->clearFind();
    if (PaneStripView* strip = strip_.get())
        strip->setFindBar(nullptr);
    if (session)
        session->findController.reset();
    // Emptied before the terminal takes the focus: the watch then finds no open find and returns
    // at once.
    state_.reset();
    bar_.clear();
    bar_.update(std::nullopt);
    if (restoring && session)
        session->terminal()->focusTerminal();
    // Written while session_ and strip_ are still set, since receipt writes nothing without both.
    receipt("dismissed");
    unwatch();
    session_.reset();
    strip_ = {};
    entryWindow_ = {};
    ending_ = false;
}

void TerminalFindController::edit(const std::string& query) {
    // Typing into a find that no longer applies closes it, and the text is dropped.
    if (!valid()) {
        dismiss(false);
        return;
    }
    session_.lock()->terminal()->clearFind();
    state_->edit(query);
    bar_.update(state_);
    receipt("edited");
}

// The engine's search is timed only for the receipts, which are off but in the test build.
void TerminalFindController::search(TerminalFind::Direction direction) {
    // Taken before the engine runs, so that complete can tell which request the result belongs to.
    const auto ticket = state_ ? state_->ticket() : std::nullopt;
    const Gtk::Window* window = entryWindow_.get();
    const bool stands = validIn(window);
    // Validity and focus are judged apart. A find that no longer stands is closed; one that stands
    // but lacks the keyboard, is composing or has no ticket stays open and just ignores the
    // request.
    if (!stands || !barHoldsTheKeysOf(window) || bar_.composing() || !ticket) {
        if (!stands)
            dismiss(false);
        return;
    }
    auto& terminal = *session_.lock()->terminal();
    receipt("before-search");
    const bool timed = FixtureFindReceipt::enabled();
    const double before = timed ? uptimeSeconds() : 0;
    const bool found = terminal.find(state_->query(), direction == TerminalFind::Direction::next
                                                          ? TerminalView::Direction::forward
                                                          : TerminalView::Direction::backward);
    const double after = timed ? uptimeSeconds() : 0;
    // Checked again because the engine call may have changed the terminal or ended the find, and
    // state_ must hold a value below.
    if (!valid()) {
        dismiss(false);
        return;
    }
    static_cast<void>(state_->complete(*ticket, found, terminal.alternateScreen()));
    bar_.update(state_);
    // Seconds become milliseconds: 0.0125 is reported as 12.5.
    receipt("searched", (after - before) * 1000);
}

void TerminalFindController::invalidate(TerminalFind::Status cause) {
    if (!state_)
        return;
    if (!valid()) {
        dismiss(false);
        return;
    }
    auto& terminal = *session_.lock()->terminal();
    const bool alternate = terminal.alternateScreen();
    // Without a query there are no results to go stale, so just the current screen is noted for
    // later comparison.
    if (state_->query().empty()) {
        alternate_ = alternate;
        return;
    }
    // A switch between the normal and the alternate screen outranks the cause passed in: a layout
    // change that comes with such a switch is reported as screen.
    const auto status = alternate != alternate_ ? TerminalFind::Status::screen : cause;
    // Repeated output with the same status stops here, so the terminal is not cleared and the bar
    // not updated for each new piece.
    if (state_->status() == status)
        return;
    terminal.clearFind();
    state_->invalidate(status, alternate);
    alternate_ = alternate;
    bar_.update(state_);
    receipt("invalidated");
}

// Called while the host allocates: the strip is laid out at once, whether the bar stays or goes.
void TerminalFindController::layout(double width) {
    if (!state_)
        return;
    // Fetched before any dismiss, which empties strip_; the strip must still be laid out once the
    // bar is gone.
    PaneStripView* strip = strip_.get();
    const auto session = session_.lock();
    // The narrower of the terminal's present width and the width being given decides, so a pane
    // that is shrinking closes the find in this pass.
    if (!session || std::min(static_cast<double>(session->terminal()->get_width()), width) < TerminalFind::narrowestPane ||
        !valid()) {
        dismiss(false);
        if (strip != nullptr)
            strip->layoutAtOnce();
        return;
    }
    auto& terminal = *session->terminal();
    const Rect geometry = ManualLayout::frameOf(terminal);
    const std::array grid{terminal.columns(), terminal.rows()};
    // A move or resize counts even if the columns and rows stay the same, and so does a new grid
    // in the same frame.
    if (geometry != lastGeometry_ || grid != lastGrid_) {
        lastGeometry_ = geometry;
        lastGrid_ = grid;
        invalidate(TerminalFind::Status::layout);
    }
    // Comes after invalidate, so that the strip is laid out with the status text that may just
    // have changed.
    if (strip != nullptr)
        strip->layoutAtOnce();
    receipt("layout");
}

bool TerminalFindController::intercept(const KeyPress& press, const std::function<void(Action)>& perform) {
    if (!state_)
        return false;
    // With the find over, the key is reported as not taken, so the caller can treat it as an
    // ordinary press.
    if (!valid() || !barHoldsTheKeys()) {
        dismiss(false);
        return false;
    }
    Gtk::Window& window = *entryWindow_.get();
    Gtk::Widget* focus = window.get_focus();
    // The field and its inner text widget are ruled out first; what remains counts as a button
    // only if the cast succeeds, and no focus gives null.
    auto* button = focus != nullptr && !bar_.field().is_ancestor(*focus) && focus != &bar_.field()
                       ? dynamic_cast<Gtk::Button*>(focus)
                       : nullptr;
    const TerminalFind::Press answer(press.code.value_or(KeyPress::noCode), press.held, press.isRepeat, button != nullptr,
                                     bar_.composing(), Keymap::standard());
    using P = TerminalFind::Press;
    return std::visit(Overloaded{
                          [&](const P::Perform& chosen) {
                              if (perform)
                                  perform(chosen.action);
                              return true;
                          },
                          [&](const P::Cycle& cycle) {
                              if (focus != nullptr)
                                  bar_.cycle(*focus, cycle.backward);
                              return true;
                          },
                          [](const P::Native&) { return false; },
                          [&](const P::Composition&) {
                              // The press goes on to the input method; the bar's own key handler
                              // later compares this time stamp to keep the same Return from
                              // searching.
                              bar_.compositionReturnTime = press.time;
                              return false;
                          },
                          [](const P::Consume&) { return true; },
                          [&](const P::FocusQuery&) {
                              bar_.focusField();
                              return true;
                          },
                          [&](const P::Next&) {
                              search(TerminalFind::Direction::next);
                              return true;
                          },
                          [&](const P::Previous&) {
                              search(TerminalFind::Direction::previous);
                              return true;
                          },
                          [&](const P::Close&) {
                              dismiss(true);
                              return true;
                          },
                          [&](const P::Confirm&) {
                              // Return or a like key on a focused button presses that button,
                              // which goes through the same clicked handlers as the mouse.
                              if (button != nullptr)
                                  button->activate();
                              return true;
                          },
                      },
                      answer.value);
}

// A change of the window's focus, its activity or a press outside the bar may end the find.
void TerminalFindController::watch(Gtk::Window& window) {
    // Drops the watches of an earlier window, so that one set is connected at a time.
    unwatch();
    watches_.push_back(window.property_focus_widget().signal_changed().connect([this] { windowUpdated(); }));
    // A find opens just in an active window, so the next change of this property means the window
    // has lost its activity.
    watches_.push_back(window.property_is_active().signal_changed().connect([this] { dismiss(false); }));
    watches_.push_back(window.signal_hide().connect([this] { dismiss(false); }));
    pointer_ = Gtk::GestureClick::create();
    // Zero listens to all buttons; the handler then acts on numbers up to 3, so extra buttons such
    // as back and forward do not close the find.
    pointer_->set_button(0);
    // Capture sees the press before the widget under the pointer, which might otherwise claim it
    // and keep it from this gesture.
    pointer_->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    watches_.push_back(pointer_->signal_pressed().connect([this, &window](int, double x, double y) {
        if (pointer_ && pointer_->get_current_button() <= 3)
            pressedIn(window, x, y);
    }));
    window.add_controller(pointer_);
}

void TerminalFindController::unwatch() {
    for (auto& watch : watches_)
        watch.disconnect();
    watches_.clear();
    if (!pointer_)
        return;
    // The press that ends a find may be the monitor's own: it leaves its window once that is over.
    Glib::signal_idle().connect_once([pointer = pointer_] {
        if (Gtk::Widget* widget = pointer->get_widget())
            widget->remove_controller(pointer);
    });
    pointer_.reset();
}

void TerminalFindController::windowUpdated() {
    // Moving the focus between the field and the buttons passes both tests, so the find stays
    // open.
    if (!valid() || !barHoldsTheKeys())
        dismiss(false);
}

void TerminalFindController::pressedIn(Gtk::Window& window, double x, double y) {
    Gtk::Widget* hit = window.pick(x, y);
    // A press on the bar's own background counts as inside, as does one on any widget within it; a
    // press that hits nothing counts as outside.
    if (hit == nullptr || !(hit == &bar_ || hit->is_ancestor(bar_)))
        dismiss(false);
}

void TerminalFindController::receipt(std::string_view phase, std::optional<double> duration) {
    if (!FixtureFindReceipt::enabled())
        return;
    const auto session = session_.lock();
    PaneStripView* strip = strip_.get();
    // Both are needed for a record, which is why open sets them before its first receipt.
    if (session && strip != nullptr)
        FixtureFindReceipt::write(phase, host_, *session, *strip, bar_, state_, duration);
}

} // namespace lumvane
