/*
 * Shows the titles of a line's sessions side by side, with thin rules between them and a "+n"
 * label for those that do not fit. New rows, focus or selection update the labels and their inks
 * and queue an allocation; layout then chooses what is shown and places it, and the snapshot draws
 * the rules it recorded. Labels, inks and rows are parallel lists, matched by index. The labels
 * for every possible fold are made ahead, so layout only switches between children and never
 * changes a text.
 */
#include "Lumvane/Sidebar/LineTitlesView.h"

#include <cmath>

#include <gtkmm/snapshot.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sidebar/TextRuler.h"
#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/SessionList/LineTitles.h"

namespace lumvane {

namespace {

Pango::FontDescription titleFont() { return Surfaces::systemFont(scaleNow().scaled(13)); }

void styleTitle(Gtk::Label& label) {
    Surfaces::font(label, scaleNow().scaled(13));
    label.set_ellipsize(Pango::EllipsizeMode::END);
    label.set_single_line_mode(true);
    label.set_xalign(0);
}

// The rules between titles: the system separator's grey.
Gdk::RGBA separatorColour() { return Surfaces::colour(SurfaceColour::white(1, 0.16)); }

// On the current line the titles of the sessions not focused are dimmed. A new ink asks for a new
// size; asked for while the list lays out its groups, GTK leaves the group's body without an
// allocation and draws none of its lines, so the ink is given as the line changes, never in the layout.
void inkTitles(const std::vector<std::unique_ptr<Gtk::Label>>& labels, std::vector<int>& dimmed,
               std::optional<std::int64_t> focused) {
    for (std::size_t index = 0; index < labels.size(); ++index) {
        const bool dims = focused && static_cast<std::int64_t>(index) != *focused;
        // An entry is 0 for plain, 1 for dimmed and -1 for not yet inked. Since -1 equals neither
        // state, a new label gets its ink at the first pass, and later passes touch only the
        // labels that changed.
        if (dimmed[index] != static_cast<int>(dims)) {
            dimmed[index] = dims;
            Surfaces::ink(*labels[index], Surfaces::label(dims ? 1 : 0));
        }
    }
}

} // namespace

LineTitlesView::LineTitlesView() {
    set_can_target(false);
    // The first fold has to exist before any rows are shown, because show adds each title below
    // folds_.front().
    makeFolds();
    DisplaySettings::shared().redraws(*this);
    InterfaceSize::shared().paint(*this, [](LineTitlesView& view) {
        for (auto& fold : view.folds_)
            styleTitle(*fold);
        for (auto& label : view.labels_)
            styleTitle(*label);
        // Forgetting the inks makes inkTitles give every label its ink again after the restyling.
        // The measured widths need no reset here, as widths() compares the size they were taken
        // at.
        view.dimmed_.assign(view.labels_.size(), -1);
        inkTitles(view.labels_, view.dimmed_, view.focusedIndex());
        view.queue_allocate();
    });
}

void LineTitlesView::show(const std::vector<SessionList::Row>& rows) {
    // Labels are rebuilt only when the number of rows changes; otherwise they are kept and given
    // new texts.
    if (labels_.size() != rows.size()) {
        for (auto& label : labels_)
            remove(*label);
        labels_.clear();
        dimmed_.assign(rows.size(), -1);
        for (std::size_t made = 0; made < rows.size(); ++made) {
            auto label = std::make_unique<Gtk::Label>();
            styleTitle(*label);
            addBelow(*label, *folds_.front());
            labels_.push_back(std::move(label));
        }
        // The folds are counted from labels_, so they are made again only once the new labels are
        // in place.
        makeFolds();
    }
    // Widths depend on the titles alone, so a change of ids or other row data keeps them. Clearing
    // is needed when a title changes at an equal count, which widths() could not notice by itself.
    const bool sameTitles = rows.size() == rows_.size() &&
                            std::equal(rows.begin(), rows.end(), rows_.begin(),
                                       [](const auto& a, const auto& b) { return a.title == b.title; });
    rows_ = rows;
    if (!sameTitles)
        widths_.clear();
    for (std::size_t index = 0; index < rows_.size(); ++index)
        if (labels_[index]->get_text().raw() != rows_[index].title)
            labels_[index]->set_text(rows_[index].title);
    // The rows may have moved under an unchanged focus, so the focused index is worked out anew
    // from rows_.
    inkTitles(labels_, dimmed_, focusedIndex());
    queue_allocate();
}

void LineTitlesView::setFocused(const std::optional<Uuid>& focused) {
    if (focused == focused_)
        return;
    focused_ = focused;
    inkTitles(labels_, dimmed_, focusedIndex());
    queue_allocate();
}

void LineTitlesView::setSelected(bool selected) {
    if (selected == selected_)
        return;
    selected_ = selected;
    inkTitles(labels_, dimmed_, focusedIndex());
    queue_allocate();
}

void LineTitlesView::makeFolds() {
    for (auto& fold : folds_)
        remove(*fold);
    folds_.clear();
    folded_ = 0;
    // There is one fold for each number of titles that could be hidden: three labels give "+1",
    // "+2" and "+3". With no labels the first is still made, so folds_ is never empty.
    for (std::size_t count = 1; count == 1 || count <= labels_.size(); ++count) {
        auto fold = std::make_unique<Gtk::Label>("+" + std::to_string(count));
        styleTitle(*fold);
        Surfaces::ink(*fold, Surfaces::label(1));
        fold->set_child_visible(false);
        add(*fold);
        folds_.push_back(std::move(fold));
    }
}

std::optional<std::int64_t> LineTitlesView::focusedIndex() const {
    // Without both a selection and a focus there is no index, and inkTitles then dims nothing. The
    // same holds when the focused session is not among the rows.
    if (!selected_ || !focused_)
        return std::nullopt;
    for (std::size_t index = 0; index < rows_.size(); ++index)
        if (rows_[index].id == *focused_)
            return static_cast<std::int64_t>(index);
    return std::nullopt;
}

const std::vector<double>& LineTitlesView::widths() {
    const double size = scaleNow().scaled(13);
    if (widths_.size() != rows_.size() || widthsAtSize_ != size) {
        widths_.clear();
        const auto font = titleFont();
        for (const auto& row : rows_)
            widths_.push_back(TextRuler::shared().width(row.title, font));
        widthsAtSize_ = size;
    }
    return widths_;
}

void LineTitlesView::layout(double width, double height) {
    const InterfaceScale at = scaleNow();
    const auto focused = focusedIndex();
    const auto font = titleFont();
    // The fitting works on measured text widths, not on the labels, and asks for the width of "+n"
    // through the callback, since that depends on how many titles are hidden.
    const LineTitles fitted(widths(), width, focused, at, [&](std::int64_t hidden) {
        return TextRuler::shared().width("+" + std::to_string(hidden), font);
    });
    // What fits is shown as a child's part of this pass, which asks nobody for a new size: a
    // label hidden or shown outright would ask the list for one in the middle of its layout.
    std::vector<bool> shown(labels_.size(), false);
    for (const auto& slot : fitted.slots)
        shown[static_cast<std::size_t>(slot.index)] = true;
    for (std::size_t index = 0; index < labels_.size(); ++index)
        if (labels_[index]->get_child_visible() != shown[index])
            labels_[index]->set_child_visible(shown[index]);
    separators_.clear();
    const double rule = at.scaled(12);
    double x = 0;
    for (std::size_t slot = 0; slot < fitted.slots.size(); ++slot) {
        if (slot > 0) {
            // Each rule stands foldGap after the previous title, one unit wide and centred: a rule
            // of 12 in a height of 20 starts at 4. The next title starts a full separator width
            // after the previous one.
            separators_.push_back({x + at.scaled(LineTitles::foldGap), std::round((height - rule) / 2), 1, rule});
            x += at.scaled(LineTitles::separator);
        }
        const auto index = static_cast<std::size_t>(fitted.slots[slot].index);
        Gtk::Label& label = *labels_[index];
        const double labelHeight = fitting(label).height;
        place(label, {x, std::round((height - labelHeight) / 2), fitted.slots[slot].width, labelHeight});
        x += fitted.slots[slot].width;
    }
    // The clamp keeps the index below within folds_. Zero means nothing is folded, and as the loop
    // counts from 1, it then hides every fold.
    folded_ = std::min(static_cast<std::size_t>(std::max<std::int64_t>(fitted.folded, 0)), folds_.size());
    for (std::size_t count = 1; count <= folds_.size(); ++count)
        if (folds_[count - 1]->get_child_visible() != (count == folded_))
            folds_[count - 1]->set_child_visible(count == folded_);
    if (folded_ > 0) {
        // The label for n hidden titles is at n - 1, so two hidden titles show folds_[1], which
        // reads "+2".
        Gtk::Label& fold = *folds_[folded_ - 1];
        const Size size = fitting(fold);
        place(fold, {x + at.scaled(LineTitles::foldGap), std::round((height - size.height) / 2), size.width,
                      size.height});
        x += at.scaled(LineTitles::foldGap) + size.width;
    }
    used_ = x;
    // The rules are drawn by this view and not by a child, so a new set of them needs a redraw of
    // its own.
    queue_draw();
}

void LineTitlesView::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    // The children are drawn first and the rules over them, at the places the last layout left in
    // separators_.
    ManualLayout::snapshot_vfunc(snapshot);
    const Gdk::RGBA colour = separatorColour();
    for (const Rect& rule : separators_)
        Surfaces::fill(snapshot, colour, rule, 0);
}

} // namespace lumvane
