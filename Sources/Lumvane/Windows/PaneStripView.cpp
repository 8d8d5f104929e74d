/*
 * Turns the strip's state into frames for its title, folder, split buttons and find bar. Calls
 * that change the geometry store a value and queue an allocation; layout then works inwards from
 * the right end. The find bar or the buttons fix where text must end, the folder takes its part
 * next, and the title gets the rest. That limit travels as one number, end, so the order of these
 * steps matters.
 */
#include "Lumvane/Windows/PaneStripView.h"

#include <algorithm>
#include <cmath>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/ProgramOutput/TerminalFind.h"

namespace lumvane {

namespace {

// Whole points, half away from zero.
double rounded(double length) { return std::round(length); }

} // namespace

PaneStripView::PaneStripView() {
    name_.set_ellipsize(Pango::EllipsizeMode::END);
    name_.set_xalign(0);
    name_.set_can_target(false);
    folder_.set_ellipsize(Pango::EllipsizeMode::START);
    folder_.set_xalign(1);
    folder_.set_can_target(false);
    Surfaces::ink(folder_, Surfaces::label(1));
    add(name_);
    add(folder_);
    add(right_);
    add(down_);
    right_.set_visible(false);
    down_.set_visible(false);
    leading_ = leadingWithToggle();
    InterfaceSize::shared().paint(*this, [](PaneStripView& strip) { strip.scale(); });
    setFocused(true);
    show(std::nullopt);
}

// The middle 8 does not grow with the interface scale, the other two lengths do: at 100 percent
// this gives 28 + 8 + 10 = 46.
double PaneStripView::leadingWithToggle() const { return scaled(28) + 8 + scaled(10); }

// Makes ruler_, which layoutFolder uses without asking whether it exists, so this must have run
// before a folder is laid out. The ruler copies the folder's attributes after the new font is set;
// copied earlier, it would measure in the old size.
void PaneStripView::scale() {
    Surfaces::font(name_, scaled(13));
    Surfaces::font(folder_, scaled(11));
    ruler_ = folder_.create_pango_layout("");
    auto folderFont = folder_.get_attributes();
    ruler_->set_attributes(folderFont);
    // A leading given through setLeading while the strip does not follow the toggle survives a
    // change of scale.
    if (followsTheToggle_)
        leading_ = leadingWithToggle();
    queue_allocate();
}

// The whole strip is kept in showing_ because layoutFolder may overwrite the folder label with a
// shortened text; each layout shortens again from the full one, so a widened pane gets its folder
// back.
void PaneStripView::show(const std::optional<PaneStrip>& strip) {
    showing_ = strip;
    name_.set_text(strip ? strip->title : std::string());
    folder_.set_text(strip ? strip->drawnFolder().value_or("") : std::string());
    name_.set_visible(strip.has_value());
    queue_allocate();
}

// The strip keeps a plain pointer that layout reads, so a bar must be taken out with null before
// it is destroyed.
void PaneStripView::setFindBar(Gtk::Widget* bar) {
    if (findBar_ != nullptr && findBar_ != bar)
        remove(*findBar_);
    findBar_ = bar;
    if (findBar_ != nullptr)
        add(*findBar_);
    updateButtons();
    queue_allocate();
}

void PaneStripView::layoutAtOnce() {
    if (get_parent() != nullptr)
        place(*this, frameOf(*this));
}

void PaneStripView::setOffersSplits(bool offers) {
    offersSplits_ = offers;
    updateButtons();
    queue_allocate();
}

void PaneStripView::updateButtons() {
    // layout places the buttons even while they are hidden, so visibility is decided here alone.
    const bool shown = offersSplits_ && findBar_ == nullptr;
    right_.set_visible(shown);
    down_.set_visible(shown);
}

void PaneStripView::setAnswer(std::function<TreeAct::Answer(Action)> answer) {
    for (PaneSplitButton* button : {&right_, &down_}) {
        button->answer = answer;
        button->refresh();
    }
}

void PaneStripView::setOnSplit(std::function<void(Action)> split) {
    right_.onPress = split;
    down_.onPress = split;
}

void PaneStripView::setCoveredByTheList(Rect covered) {
    right_.setCoveredByTheList(covered);
    down_.setCoveredByTheList(covered);
}

void PaneStripView::setFocused(bool focused) {
    isFocused_ = focused;
    Surfaces::ink(name_, Surfaces::label(focused ? 0 : 2));
}

void PaneStripView::setTerminalWidth(double width) {
    terminalWidth_ = width;
    queue_allocate();
}

void PaneStripView::setLeading(double leading) {
    // An unchanged value queues nothing, so an owner can repeat it in its own allocation without
    // asking for another pass.
    if (leading == leading_)
        return;
    leading_ = leading;
    queue_allocate();
}

void PaneStripView::setFollowsTheToggle(bool follows) {
    followsTheToggle_ = follows;
    if (follows)
        setLeading(leadingWithToggle());
    // Needed even when the leading stays the same, since the text line in layout depends on this
    // flag too.
    queue_allocate();
}

void PaneStripView::setTitleBarRoom(double leading, double trailing) {
    if (leading == titleBarLeading_ && trailing == titleBarTrailing_)
        return;
    titleBarLeading_ = leading;
    titleBarTrailing_ = trailing;
    queue_allocate();
}

// At 100 percent this is 28 * 0.5 + 4 = 18, the same line that layout uses for a strip that does
// not follow the toggle.
double PaneStripView::toggleLine() { return scaled(28) * 0.5 + 4; }

// Only the buttons and the find bar take the pointer, and they are picked before this is asked.
bool PaneStripView::contains_vfunc(double, double) const { return false; }

double PaneStripView::textWidth(Gtk::Label& label, const std::string& text) {
    auto layout = label.create_pango_layout(text);
    auto font = label.get_attributes();
    layout->set_attributes(font);
    int width = 0, height = 0;
    layout->get_size(width, height);
    // Pango measures in units of PANGO_SCALE to the point: 20480 units are 20 points.
    return static_cast<double>(width) / PANGO_SCALE;
}

void PaneStripView::layout(double fullWidth, double) {
    // An earlier pass may have hidden either label, so both start shown and the steps below hide
    // what does not fit.
    name_.set_child_visible(true);
    folder_.set_child_visible(true);
    const double width = std::max(fullWidth - titleBarTrailing_, 0.0);
    if (findBar_ != nullptr) {
        const bool keepsTitle = TerminalFind::keepsTitle(terminalWidth_);
        // The window's own controls can take so much of a narrow pane's band that the bar's
        // width does not fit beside them: it narrows rather than slide under the pane's start.
        const double room = std::max(width - 16 - titleStart(), 1.0);
        // With width 300 and the title starting at 46, room is 300 - 16 - 46 = 238. A bar that
        // wants 260 is cut to 238 and placed at 300 - 238 - 8 = 54, which leaves 8 on both sides.
        const double bar = std::min(TerminalFind::barWidth(scaleNow(), width, titleStart(), keepsTitle), room);
        place(*findBar_, {width - bar - 8, 0, bar, height});
        // Returning before the buttons are placed is harmless: updateButtons hides them while a
        // bar is set.
        if (!keepsTitle) {
            name_.set_child_visible(false);
            folder_.set_child_visible(false);
            return;
        }
    }
    const double line = followsTheToggle_ ? toggleLine() : 18;
    const PaneStrip::Buttons buttons = PaneStrip::buttons(width, line, scaleNow());
    place(right_, buttons.right);
    place(down_, buttons.down);
    double end = width - 12;
    if (findBar_ != nullptr)
        end = frameOf(*findBar_).minX() - scaled(8);
    else if (offersSplits_)
        end = buttons.right.minX() - scaled(8);
    // The folder goes first because it moves end to its own left edge, which then limits the
    // title.
    layoutFolder(width, line, end);
    layoutTitle(line, end);
}

void PaneStripView::layoutFolder(double width, double line, double& end) {
    const auto drawn = showing_ ? showing_->drawnFolder() : std::nullopt;
    const auto room = PaneStrip::folderRoom(width, scaleNow());
    // end is left alone whenever the folder is hidden, so the title may use that space.
    if (!drawn || !room) {
        folder_.set_child_visible(false);
        return;
    }
    const std::string fitted = PaneStrip::folderFitted(*drawn, *room, [this](std::string_view text) {
        ruler_->set_text(Glib::ustring(text.data(), text.data() + text.size()));
        int w = 0, h = 0;
        ruler_->get_size(w, h);
        return static_cast<double>(w) / PANGO_SCALE;
    });
    // Setting a label's text can queue a resize in the middle of this allocation, so it is done
    // only when the fitted text differs.
    if (folder_.get_text().raw() != fitted)
        folder_.set_text(fitted);
    const Size natural = fitting(folder_);
    const double f = std::min(natural.width, *room);
    const double t = fitting(name_).width;
    if (!PaneStrip::keepsFolder(t, f, end - titleStart(), scaled(16))) {
        folder_.set_child_visible(false);
        return;
    }
    place(folder_, {rounded(end - f), rounded(line - natural.height * 0.5), rounded(f), rounded(natural.height)});
    end = frameOf(folder_).minX();
}

void PaneStripView::layoutTitle(double line, double end) {
    if (!showing_)
        return;
    const Size natural = fitting(name_);
    const double room = std::max(end - scaled(16) - titleStart(), 0.0);
    // The least width worth cutting to: one wide letter with the ellipsis, rounded up, plus 4. It
    // counts only when the title does not fit whole; a title refused here is hidden, otherwise the
    // label shortens it at its end.
    const double leastCut = std::ceil(textWidth(name_, "W…")) + 4;
    if (room < natural.width && !PaneStrip::drawsName(room, leastCut)) {
        name_.set_child_visible(false);
        return;
    }
    place(name_, {rounded(titleStart()), rounded(line - natural.height * 0.5), rounded(std::min(room, natural.width)),
                  rounded(natural.height)});
}

} // namespace lumvane
