#include "Lumvane/Sheets/WorkspaceSettingsSheet.h"

#include <cmath>

#include <gtkmm/eventcontrollerkey.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

namespace {

int whole(double length) { return static_cast<int>(std::lround(InterfaceSize::shared().scale().scaled(length))); }

// Lengths at 100 %.
constexpr double bandTop = 16;

} // namespace

std::shared_ptr<WorkspaceSettingsSheet> WorkspaceSettingsSheet::make(WorkspaceSettings settings,
                                                                     Reading asItStandsNow) {
    return std::shared_ptr<WorkspaceSettingsSheet>(
        new WorkspaceSettingsSheet(std::move(settings), std::move(asItStandsNow)));
}

WorkspaceSettingsSheet::WorkspaceSettingsSheet(WorkspaceSettings settings, Reading asItStandsNow)
    : settings_(std::move(settings)), asItStandsNow_(std::move(asItStandsNow)),
      frame_(field_, settings_.placeholder, settings_.summary()) {
    field_.set_text(settings_.name);
    // Built once: the only workspace never gets the row, and the row never goes.
    if (settings_.isRemovalOffered()) {
        removal_ = std::make_unique<RemovalRow>();
        removal_->set_hexpand(true);
        removal_->onPress = [this] { remove(); };
        band_.set_margin_top(whole(bandTop));
        band_.set_margin_bottom(whole(bandTop));
        band_.set_margin_start(whole(NameSheetFrame::sideInset));
        band_.set_margin_end(whole(NameSheetFrame::sideInset));
        band_.append(*removal_);
        frame_.addBand(band_);
    }
    frame_.onReturn = [this] {
        if (settings_.field == WorkspaceSettings::Field::remove)
            remove();
        else
            saved();
    };
    watchKeys();
    redraw();
}

void WorkspaceSettingsSheet::watchKeys() {
    auto keys = Gtk::EventControllerKey::create();
    keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    keys->signal_key_pressed().connect(
        [this](guint keyval, guint, Gdk::ModifierType modifiers) { return pressed(keyval, modifiers); }, false);
    field_.add_controller(keys);
}

bool WorkspaceSettingsSheet::pressed(guint keyval, Gdk::ModifierType modifiers) {
    using Modifier = Gdk::ModifierType;
    if ((modifiers & (Modifier::CONTROL_MASK | Modifier::ALT_MASK | Modifier::SUPER_MASK | Modifier::META_MASK)) !=
        Modifier{})
        return false;
    const bool shifted = (modifiers & Modifier::SHIFT_MASK) != Modifier{};
    int walk = 0;
    if (keyval == GDK_KEY_ISO_Left_Tab || (keyval == GDK_KEY_Tab && shifted) || (keyval == GDK_KEY_Up && !shifted))
        walk = -1;
    else if ((keyval == GDK_KEY_Tab && !shifted) || (keyval == GDK_KEY_Down && !shifted))
        walk = 1;
    else
        return false;
    settings_.move(walk);
    redraw();
    return true;
}

void WorkspaceSettingsSheet::watchCaret() {
    const auto caretMoved = [this] {
        if (settings_.field == WorkspaceSettings::Field::name)
            return;
        settings_.editName();
        redraw();
    };
    field_.property_cursor_position().signal_changed().connect(caretMoved);
    field_.property_selection_bound().signal_changed().connect(caretMoved);
}

WorkspaceSettingsSheet::Drawn WorkspaceSettingsSheet::drawing() const {
    return {settings_.summary(), settings_.removalNote(Keymap::standard(), KeyboardLabels::current()),
            settings_.canRemove(), settings_.field == WorkspaceSettings::Field::remove};
}

void WorkspaceSettingsSheet::redraw() {
    Drawn fresh = drawing();
    if (drawn_ == fresh)
        return;
    drawn_ = std::move(fresh);
    ++draws_;
    frame_.setNote(drawn_->summary);
    if (removal_)
        removal_->show(drawn_->note, drawn_->available, drawn_->hasKeyboard);
    frame_.fit();
}

void WorkspaceSettingsSheet::reconsider() {
    auto fresh = asItStandsNow_ ? asItStandsNow_() : std::nullopt;
    if (!fresh)
        return;
    settings_.name = field_.get_text();
    settings_ = settings_.reconsidered(std::move(*fresh));
    redraw();
}

void WorkspaceSettingsSheet::saved() {
    settings_.name = field_.get_text();
    answer_ = settings_;
    frame_.end();
}

// Decided on the model as it stands at the press, not on the last beat.
void WorkspaceSettingsSheet::remove() {
    reconsider();
    if (!settings_.canRemove())
        return;
    answer_ = Removed{settings_.workspace.id};
    frame_.end();
}

void WorkspaceSettingsSheet::show(Gtk::Window& over, Then then) {
    frame_.show(over, [sheet = weak_from_this(), then = std::move(then)](Gtk::Window* covered) {
        const auto held = sheet.lock();
        then(held && covered != nullptr ? held->answer_ : std::nullopt);
    });
    watchCaret();
}

} // namespace lumvane
