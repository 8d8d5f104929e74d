/*
 * Edits a workspace's name and, where offered, lets the user remove it, with settings_ as the
 * model behind both. Keys and caret moves change which field the model is on, and redraw() then
 * carries the result to the note and the removal row. Return, or a press on the row, goes to
 * saved() or remove(), which store an answer and end the frame; the callback from show() hands
 * that answer over. Typed text stays in the entry until saved() or reconsider() copies it into the
 * model.
 */
#include "Lumvane/Sheets/WorkspaceSettingsSheet.h"

#include <cmath>


#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

namespace {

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
        // Stays null when removal is not offered, which is why redraw() tests it.
        removal_ = std::make_unique<RemovalRow>();
        removal_->set_hexpand(true);
        removal_->onPress = [this] { remove(); };
        band_.set_margin_top(whole(scaled(bandTop)));
        band_.set_margin_bottom(whole(scaled(bandTop)));
        band_.set_margin_start(whole(scaled(NameSheetFrame::sideInset)));
        band_.set_margin_end(whole(scaled(NameSheetFrame::sideInset)));
        band_.append(*removal_);
        frame_.addBand(band_);
    }
    // Return follows the model's field, so it removes while the removal row has the keyboard and
    // saves otherwise.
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
    frame_.takeKeys([this](guint keyval, Gdk::ModifierType modifiers) { return pressed(keyval, modifiers); });
}

bool WorkspaceSettingsSheet::pressed(guint keyval, Gdk::ModifierType modifiers) {
    const int walk = NameSheetFrame::walkOf(keyval, modifiers);
    // Zero means the key is no walking key, and the press is left to others.
    if (walk == 0)
        return false;
    settings_.move(walk);
    redraw();
    return true;
}

void WorkspaceSettingsSheet::watchCaret() {
    frame_.watchCaret([this] {
        // Only a caret move made while the removal row is the current field has to bring the model
        // back to the name.
        if (settings_.field == WorkspaceSettings::Field::name)
            return;
        settings_.editName();
        redraw();
    });
}

WorkspaceSettingsSheet::Drawn WorkspaceSettingsSheet::drawing() const {
    return {settings_.summary(), settings_.removalNote(Keymap::standard(), KeyboardLabels::current()),
            settings_.canRemove(), settings_.field == WorkspaceSettings::Field::remove};
}

void WorkspaceSettingsSheet::redraw() {
    Drawn fresh = drawing();
    // drawn_ is empty at first, so the constructor's call draws; later calls with an equal result
    // skip the update and the refit.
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
    // The reading may be unset or return nothing; the model then stays as it was.
    auto fresh = asItStandsNow_ ? asItStandsNow_() : std::nullopt;
    if (!fresh)
        return;
    // The typed text goes in first, so reconsidered() starts from what the user sees in the field
    // and not from an older name.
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
    // If the fresh reading rules removal out, the sheet stays open with no answer set.
    if (!settings_.canRemove())
        return;
    answer_ = Removed{settings_.workspace.id};
    frame_.end();
}

void WorkspaceSettingsSheet::show(Gtk::Window& over, Then then) {
    frame_.show(over, [sheet = weak_from_this(), then = std::move(then)](Gtk::Window* covered) {
        const auto held = sheet.lock();
        // Read when the callback runs, so it carries what saved() or remove() stored, or none if
        // neither got that far.
        then(held && covered != nullptr ? held->answer_ : std::nullopt);
    });
    watchCaret();
}

} // namespace lumvane
