/*
 * Turns key presses and row clicks into a single answer. The root widget offers each press to
 * key() for a digit and then, if that is refused, looks it up as a command; the rows call
 * pressed() directly. Both paths work on two shared values: choice_, which showChoice() paints on
 * the rows, and chosen_, which stays empty until Return, a digit or a click sets it. Ending the
 * host schedules the callback given in show(), and that callback reads chosen_, so any path that
 * ends the sheet without setting it answers none.
 */
#include "Lumvane/Sheets/SessionKindSheet.h"

#include <cmath>

#include <gtkmm/eventcontrollerkey.h>

#include "Lumvane/Engine/HardwareKeys.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/EventModifiers.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

namespace {

// Lengths at 100 %.
constexpr double sideInset = 20;
constexpr double titleBeforeHint = 16;
constexpr double hintBeforeKey = 8;
constexpr double bandPoints = 11;
// Fixed.
constexpr double separatorHeight = 1;

std::optional<SessionKindSheet::Command> command(guint keyval) {
    switch (keyval) {
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up: return SessionKindSheet::Command::up;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down: return SessionKindSheet::Command::down;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: return SessionKindSheet::Command::start;
    case GDK_KEY_Escape: return SessionKindSheet::Command::cancel;
    default: return std::nullopt;
    }
}

} // namespace

SessionKindSheet::KeyReadingView::KeyReadingView() {
    // A box takes no focus by default, and without it the controller below would get no key
    // presses.
    set_focusable(true);
    set_can_focus(true);
    auto keys = Gtk::EventControllerKey::create();
    // The false connects ahead of the default handler, so the returned bool can stop a press from
    // travelling further.
    keys->signal_key_pressed().connect(sigc::mem_fun(*this, &KeyReadingView::pressed), false);
    add_controller(keys);
}

// The key first, then the four commands; anything else changes nothing in the sheet.
bool SessionKindSheet::KeyReadingView::pressed(guint keyval, guint keycode, Gdk::ModifierType state) {
    if (onKey && onKey(keycode, state))
        return true;
    const auto asked = command(keyval);
    // An arrow, Return or Escape with a modifier held is left unhandled, as an unknown key is.
    if (!asked || modifiers(state) != Modifiers())
        return false;
    if (onCommand)
        onCommand(*asked);
    return true;
}

std::shared_ptr<SessionKindSheet> SessionKindSheet::make(SessionKind startingAt, std::string bandTitle) {
    // The constructor is private, so make_shared could not reach it; show() needs the shared owner
    // for weak_from_this().
    return std::shared_ptr<SessionKindSheet>(new SessionKindSheet(startingAt, std::move(bandTitle)));
}

SessionKindSheet::SessionKindSheet(SessionKind startingAt, std::string bandTitle)
    : choice_(startingAt), stack_(Gtk::Orientation::VERTICAL), returnKey_("↩", &SurfacePalette::paletteBadgeFill) {
    title_.set_text(bandTitle);
    build();
    host_.setContent(root_);
    // Comes after build(), since there are no rows to mark before it.
    showChoice();
}

double SessionKindSheet::height() {
    // Must add up the same parts that build() stacks. With three kinds at 100 % that is 2 * 8 + 3
    // * 38 + 1 + 40 = 171.
    return 2 * scaled(margin) + static_cast<double>(SessionKindChoice::kinds.size()) * scaled(SessionKindRow::height) +
           separatorHeight + scaled(bandHeight);
}

void SessionKindSheet::build() {
    stack_.set_homogeneous(true);
    stack_.set_margin_top(whole(scaled(margin)));
    stack_.set_margin_bottom(whole(scaled(margin)));
    // The rows go with the sheet, so they may reach it directly.
    for (const SessionKind kind : SessionKindChoice::kinds) {
        auto row = std::make_unique<SessionKindRow>(kind);
        row->set_size_request(-1, whole(scaled(SessionKindRow::height)));
        row->onPress = [this, kind] { pressed(kind); };
        stack_.append(*row);
        // Moving the pointer leaves the row itself in place, so the box's reference to it holds
        // while the vector grows.
        rows_.push_back(std::move(row));
    }
    separator_.set_size_request(-1, static_cast<int>(separatorHeight));
    buildBand();
    root_.append(stack_);
    root_.append(separator_);
    root_.append(band_);
    root_.onKey = [this](guint keycode, Gdk::ModifierType state) { return key(keycode, state); };
    root_.onCommand = [this](Command command) { perform(command); };
}

void SessionKindSheet::buildBand() {
    Surfaces::font(title_, scaled(bandPoints));
    Surfaces::ink(title_, Surfaces::label(2));
    title_.set_xalign(0);
    title_.set_hexpand(true);
    // The title gives way first, cut at its tail.
    title_.set_ellipsize(Pango::EllipsizeMode::END);
    title_.set_margin_start(whole(scaled(sideInset)));
    title_.set_margin_end(whole(scaled(titleBeforeHint)));
    Surfaces::font(hint_, scaled(bandPoints));
    Surfaces::ink(hint_, Surfaces::label(1));
    hint_.set_text("Start");
    hint_.set_margin_end(whole(scaled(hintBeforeKey)));
    returnKey_.set_valign(Gtk::Align::CENTER);
    returnKey_.set_margin_end(whole(scaled(sideInset)));
    band_.set_size_request(-1, whole(scaled(bandHeight)));
    band_.append(title_);
    band_.append(hint_);
    band_.append(returnKey_);
}

bool SessionKindSheet::key(guint keycode, Gdk::ModifierType state) {
    if (modifiers(state) != Modifiers())
        return false;
    // Either lookup may come back empty, and so may the kind; the press is then refused and goes
    // on to be tried as a command.
    const auto code = HardwareKeys::virtualKeyCode(keycode);
    const auto key = code ? physicalKey(*code) : std::nullopt;
    const auto kind = key ? SessionKindChoice::kindChosenBy(*key) : std::nullopt;
    if (!kind)
        return false;
    pressed(*kind);
    return true;
}

void SessionKindSheet::perform(Command command) {
    switch (command) {
    case Command::up:
    case Command::down:
        // The rows are repainted only when move() reports a change.
        if (choice_.move(command == Command::up ? -1 : 1))
            showChoice();
        return;
    case Command::start:
        chosen_ = choice_.kind;
        host_.end();
        return;
    case Command::cancel: host_.end(); return;
    }
}

// A pick confirms at once, with no Return.
void SessionKindSheet::pressed(SessionKind kind) {
    // The answer is read on a later turn, so a second press in between would otherwise replace the
    // kind already picked.
    if (!host_.isUp())
        return;
    // Picking the row already highlighted needs no repaint but still counts as the answer.
    if (choice_.choose(kind))
        showChoice();
    chosen_ = kind;
    host_.end();
}

void SessionKindSheet::showChoice() {
    // Telling each row, not just the new one, takes the highlight off the previous row in the same
    // pass.
    for (const auto& row : rows_)
        row->setChosen(row->kind == choice_.kind);
}

void SessionKindSheet::show(Gtk::Window& over, Answer then) {
    const double width = InterfaceSize::shared().scale().width(baseWidth, over.get_width());
    host_.resize({width, height()});
    // The sheet owns the host that stores this callback, so a strong pointer here would make the
    // sheet keep itself alive.
    host_.begin(over, [sheet = weak_from_this(), then = std::move(then)](Gtk::Window* covered) {
        const auto held = sheet.lock();
        then(held && covered != nullptr ? held->chosen_ : std::nullopt);
    });
    // The key controller sits on the root, so the root needs the focus for arrows and digits to
    // work.
    root_.grab_focus();
}

} // namespace lumvane
