/*
 * Turns the entry groups that match the typed query into a flat list of rows, places the views by
 * hand and passes the chosen entry back once the sheet ends. Both typing and a refresh that finds
 * new data go through showRows, which rebuilds rows, heights and selection together. It calls
 * resize, which fits width and list height to the invoking window, and layout places the views
 * from what resize stored. Rows are known by index, so rows_, heights_, entryRows_, headingRows_
 * and shown_ must describe the same build when read. The answer travels through chosen_, set only
 * when choose accepts an entry.
 */
#include "Lumvane/Sheets/CommandPaletteSheet.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/scrollbar.h>
#include <gtkmm/settings.h>
#include <gtkmm/snapshot.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sheets/PaletteRowCell.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Windows/Surfaces.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "LumvaneCore/Commands/PaletteSelection.h"
#include "LumvaneCore/Commands/PaletteRowHeight.h"
#include "LumvaneCore/Commands/PaletteViewport.h"

namespace lumvane {

namespace {

// Lengths at 100 %.
constexpr double sideInset = 20;
constexpr double contextTop = 12;
constexpr double fieldBelowContext = 8;
constexpr double fieldAfterGlyph = 10;
constexpr double searchGlyphSize = 16;
constexpr double smallText = 11;
constexpr double fieldText = 18;
constexpr double silenceText = 13;
constexpr double hintBeforeRun = 12;
constexpr double runBeforeKey = 8;
constexpr double headingBottom = 4;
// A time, not a length: it is never scaled, and show turns it into a timer interval of 500 ms.
constexpr double refreshSeconds = 0.5;

// Each row's kind decides which cell class makeCell builds for it, and fill casts back on the
// strength of that, so a new kind needs a branch in both.
enum RowKind : PaletteList::Kind { headingKind, entryKind, silenceKind };

// The palette's ground and the two rules across it, in the colours of the moment.
class PaletteRoot : public ManualLayout {
public:
    PaletteRoot() : Glib::ObjectBase("LumvanePaletteRoot") { DisplaySettings::shared().redraws(*this); }

    // Written by layout on each pass and read when drawing; the tops are already scaled.
    std::vector<double> rules; // the tops of the rules

protected:
    // Order matters here: ground first, then the rules, then the children, so that neither covers
    // the views. Colours are read at each draw and not stored, so a redraw is enough to follow a
    // new palette.
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override {
        const graphene_rect_t ground = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(get_width()),
                                                          static_cast<float>(get_height()));
        gtk_snapshot_append_color(snapshot->gobj(),
                                  Surfaces::colour(DisplaySettings::shared().palette().paletteFill).gobj(), &ground);
        const Gdk::RGBA rule = Surfaces::colour(SurfaceColour::white(1, 0.1));
        for (double top : rules) {
            const graphene_rect_t line = GRAPHENE_RECT_INIT(0, static_cast<float>(top), static_cast<float>(get_width()),
                                                            static_cast<float>(CommandPaletteSheet::ruleHeight));
            gtk_snapshot_append_color(snapshot->gobj(), rule.gobj(), &line);
        }
        snapshotChildren(snapshot);
    }
};

// The cell of a heading (low in its row) or of the words that nothing matches (centred).
class PaletteWordsCell : public ManualLayout {
public:
    explicit PaletteWordsCell(RowKind kind) : Glib::ObjectBase("LumvanePaletteWordsCell"), heading_(kind == headingKind) {
        Surfaces::font(words, scaled(heading_ ? smallText : silenceText),
                       heading_ ? Pango::Weight::SEMIBOLD : Pango::Weight::NORMAL);
        Surfaces::ink(words, Surfaces::label(1));
        words.set_xalign(0);
        words.set_ellipsize(heading_ ? Pango::EllipsizeMode::END : Pango::EllipsizeMode::MIDDLE);
        add(words);
    }

    Gtk::Label words;

protected:
    // A heading hangs from the bottom of its row: at 100 % a 14 high text in a 32 high row starts
    // at 32 - 4 - 14 = 14. The silence words are centred, so the same text in a 60 high row would
    // start at 23.
    void layout(double width, double height) override {
        const double leading = scaled(sideInset);
        const double across = std::max(0.0, width - 2 * leading);
        const double tall = fitting(words, across).height;
        const double top = heading_ ? height - scaled(headingBottom) - tall : (height - tall) / 2;
        place(words, Rect(leading, top, across, tall));
    }

private:
    bool heading_;
};

// The search field's look: large type on no ground of its own.
void styleField(Gtk::Text& field) {
    auto style = Gtk::CssProvider::create();
    style->load_from_data("text { font-family: Sans; font-size: " + std::to_string(scaled(fieldText)) +
                          "px; background: none; box-shadow: none; outline: none; padding: 0; }"
                          "text > placeholder { color: rgba(255, 255, 255, 0.25); }");
    field.get_style_context()->add_provider(style, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// The width a scroll bar takes from the rows: none while scroll bars are laid over the content.
double scrollBarWidth(Gtk::ScrolledWindow& scroller) {
    const auto settings = Gtk::Settings::get_default();
    const bool overlaid = scroller.get_overlay_scrolling() &&
                          (!settings || settings->property_gtk_overlay_scrolling().get_value());
    if (overlaid)
        return 0;
    Gtk::Scrollbar bar({}, Gtk::Orientation::VERTICAL);
    int minimum = 0, natural = 0, ignored = 0;
    bar.measure(Gtk::Orientation::HORIZONTAL, -1, minimum, natural, ignored, ignored);
    return natural;
}

} // namespace

double CommandPaletteSheet::Row::height(double width) const {
    if (std::holds_alternative<Heading>(value))
        return scaled(headingHeight);
    // The silence row stands in for a heading and one plain entry, so it is as high as those two
    // together.
    if (std::holds_alternative<Silence>(value))
        return scaled(headingHeight) + scaled(PaletteRowCell::rowHeight);
    const Entry& shown = std::get<Entry>(value);
    const std::optional<std::string> detail = shown.detail();
    if (!detail)
        return scaled(PaletteRowCell::rowHeight);
    // Only an entry with a detail depends on the width, since the detail's height is measured for
    // it. This is why resize measures the rows again when the row width changes.
    return PaletteRowHeight::withDetail(scaled(PaletteRowCell::rowHeight), PaletteRowCell::titleHeight(),
                                        scaled(PaletteRowCell::detailGap),
                                        PaletteRowCell::detailHeight(*detail, shown.reason.has_value(), width));
}

std::shared_ptr<CommandPaletteSheet> CommandPaletteSheet::make(std::vector<Entry> entries, const Keymap& keymap,
                                                               std::string context) {
    std::shared_ptr<CommandPaletteSheet> sheet(new CommandPaletteSheet(std::move(entries), keymap, std::move(context)));
    // The palette is laid out once, at the size it opened at; a new size ends it without an answer.
    const InterfaceScale opened = InterfaceSize::shared().scale();
    // Registered here and not in the constructor, because the registration takes the shared
    // pointer, which exists only once construction is done. A call at the opening scale does
    // nothing.
    InterfaceSize::shared().paint(sheet, [opened](CommandPaletteSheet& shown) {
        if (InterfaceSize::shared().scale() != opened) {
            // Clears a choice already made but not yet answered, so that the size change really
            // ends in no answer.
            shown.chosen_.reset();
            shown.end();
        }
    });
    return sheet;
}

// The keymap is held by reference and read whenever a cell is filled, so it must outlive the
// sheet. The labels are a copy, kept for refresh to compare against. Rows are built after the
// views, since showRows reads the field and fills the list.
CommandPaletteSheet::CommandPaletteSheet(std::vector<Entry> entries, const Keymap& keymap, std::string context)
    : palette_(std::move(entries)), rowWidth_(scaled(baseWidth)), keymap_(keymap), context_(std::move(context)),
      labels_(KeyboardLabels::current()), runKey_("↩", &SurfacePalette::paletteBadgeFill) {
    build();
    showRows(std::nullopt, false);
}

CommandPaletteSheet::~CommandPaletteSheet() { refreshTimer_.disconnect(); }

void CommandPaletteSheet::build() {
    // The raw pointer keeps the derived type at hand while root_ owns the object; layout relies on
    // root_ being a PaletteRoot when it casts.
    auto* root = new PaletteRoot();
    root_.reset(root);
    root->onLayout = [this](double width, double height) { layout(width, height); };

    Surfaces::font(contextLabel_, scaled(smallText));
    Surfaces::ink(contextLabel_, Surfaces::label(1));
    contextLabel_.set_ellipsize(Pango::EllipsizeMode::MIDDLE);
    contextLabel_.set_xalign(0);
    contextLabel_.set_single_line_mode(true);
    contextLabel_.set_text(context_);
    contextLabel_.set_tooltip_text(context_);
    Surfaces::accessibleLabel(contextLabel_, context_);

    searchGlyph_.show(PaletteRowCell::searchSymbol, scaled(searchGlyphSize));
    searchGlyph_.setInk(Surfaces::label(2));

    styleField(field_);
    field_.set_placeholder_text("Search commands and places");
    // Each edit starts afresh: the earlier selection is not passed on, so the new result gets its
    // initial one.
    field_.signal_changed().connect([this] { showRows(std::nullopt, false); });
    watchKeys();

    list_.makeCell = [](PaletteList::Kind kind) -> std::unique_ptr<Gtk::Widget> {
        if (kind == entryKind)
            return std::make_unique<PaletteRowCell>();
        return std::make_unique<PaletteWordsCell>(static_cast<RowKind>(kind));
    };
    list_.fillCell = [this](Gtk::Widget& cell, int row) { fill(cell, row); };
    // A single press selects, and only on an entry, so headings and the silence row cannot hold
    // the selection. A second press goes to choose, which does its own checks on the row.
    list_.onPress = [this](int row, int presses) {
        if (presses >= 2)
            choose(row);
        else if (rows_[row].entry() != nullptr)
            list_.select(row);
    };
    scroller_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    // Keeps keyboard focus in the search field, where the key controller sits.
    scroller_.set_focusable(false);
    scroller_.set_child(list_);

    Surfaces::font(hint_, scaled(smallText));
    Surfaces::ink(hint_, Surfaces::label(2));
    hint_.set_text("Everything the app can do, and the press that gets there");
    hint_.set_ellipsize(Pango::EllipsizeMode::END);
    hint_.set_xalign(0);
    Surfaces::font(run_, scaled(smallText));
    run_.set_text("Run");

    for (Gtk::Widget* view : std::initializer_list<Gtk::Widget*>{&contextLabel_, &searchGlyph_, &field_, &scroller_,
                                                                  &hint_, &run_, &runKey_})
        root->add(*view);
    host_.setContent(*root);
}

// Works from the top down, using the listHeight_ that resize stored. At 100 % with a list 336
// high, the list starts at 73 + 1 = 74, the second rule lies at 410, the band starts at 411 and
// its middle is 431; the whole is 451 high, the height resize asks of the host.
void CommandPaletteSheet::layout(double width, double) {
    using L = ManualLayout;
    const double inset = scaled(sideInset);
    const double across = std::max(0.0, width - 2 * inset);
    const double contextHeight = L::fitting(contextLabel_, across).height;
    L::place(contextLabel_, Rect(inset, scaled(contextTop), across, contextHeight));
    const double glyph = searchGlyph_.size();
    const double fieldLeading = inset + glyph + scaled(fieldAfterGlyph);
    const double fieldTop = scaled(contextTop) + contextHeight + scaled(fieldBelowContext);
    const double fieldHeight = L::fitting(field_).height;
    L::place(field_, Rect(fieldLeading, fieldTop, std::max(0.0, width - inset - fieldLeading), fieldHeight));
    L::place(searchGlyph_, Rect(inset, fieldTop + (fieldHeight - glyph) / 2, glyph, glyph));

    const double listTop = scaled(searchRowHeight) + ruleHeight;
    L::place(scroller_, Rect(0, listTop, width, listHeight_));
    const double bandTop = listTop + listHeight_ + ruleHeight;
    static_cast<PaletteRoot*>(root_.get())->rules = {scaled(searchRowHeight), listTop + listHeight_};
    const double bandMiddle = bandTop + scaled(bandHeight) / 2;
    const Size key = L::fitting(runKey_);
    const double keyLeading = width - inset - key.width;
    L::place(runKey_, Rect(keyLeading, bandMiddle - key.height / 2, key.width, key.height));
    // The band is filled from the right: key badge, then the word, then the hint with whatever is
    // left. The hint is the one that shrinks, down to zero, when the palette is narrow.
    const Size run = L::fitting(run_);
    const double runLeading = keyLeading - scaled(runBeforeKey) - run.width;
    L::place(run_, Rect(runLeading, bandMiddle - run.height / 2, run.width, run.height));
    const double hintHeight = L::fitting(hint_).height;
    L::place(hint_, Rect(inset, bandMiddle - hintHeight / 2, std::max(0.0, runLeading - scaled(hintBeforeRun) - inset),
                         hintHeight));
}

void CommandPaletteSheet::watchKeys() {
    // After the window's own key road, which sees every press first.
    auto keys = Gtk::EventControllerKey::create();
    // Capture runs before the field's own key handling, so the arrows, Return and Escape are taken
    // here, while other presses return false and reach the field as typing.
    keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    keys->signal_key_pressed().connect(
        [this](guint keyval, guint keycode, Gdk::ModifierType) { return pressed(keyval, keycode); }, false);
    keys->signal_key_released().connect(
        [this](guint, guint keycode, Gdk::ModifierType) { keysDown_.erase(keycode); });
    field_.add_controller(keys);
}

bool CommandPaletteSheet::pressed(guint keyval, guint keycode) {
    // A key seen down again before its release is the keyboard repeating it.
    const bool repeat = !keysDown_.insert(keycode).second;
    switch (keyval) {
    case GDK_KEY_Up:
        move(-1);
        return true;
    case GDK_KEY_Down:
        move(+1);
        return true;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
        // A held arrow keeps moving, but a repeated Return is swallowed without choosing. Return
        // is reported as handled either way, so the field does not act on it.
        if (!repeat)
            choose(list_.selected());
        return true;
    case GDK_KEY_Escape:
        end();
        return true;
    default:
        return false;
    }
}

// Needs a sheet owned by a shared pointer, as make returns, for weak_from_this. A call while the
// sheet is up or its window is still recorded returns at once, and that call's answer function is
// not run.
void CommandPaletteSheet::show(Gtk::Window& over, Answer then) {
    if (host_.isUp() || invokingWindow_.get() != nullptr)
        return;
    // Recorded before resize, which reads the window's size from it; the sheet thus has its fitted
    // size before the host begins.
    invokingWindow_ = WeakWidget<Gtk::Window>(over);
    resize();
    std::weak_ptr<CommandPaletteSheet> weak = weak_from_this();
    refreshTimer_ = Glib::signal_timeout().connect(
        [weak] {
            // The timer holds no ownership, so it cannot keep the sheet alive. The local pointer
            // does so for the length of one beat; returning false stops the timer when the sheet
            // is gone or down.
            const auto sheet = weak.lock();
            if (!sheet)
                return false;
            sheet->refresh();
            return sheet->host_.isUp();
        },
        static_cast<unsigned>(refreshSeconds * 1000));
    host_.begin(over, [weak, then = std::move(then)](Gtk::Window* covered) {
        const auto sheet = weak.lock();
        if (sheet)
            sheet->refreshTimer_.disconnect();
        // The answer function runs even if the sheet itself is gone, then with nothing. A choice
        // also counts for nothing when the host reports no covered window.
        then(sheet && covered != nullptr ? sheet->chosen_ : std::nullopt);
    });
    field_.grab_focus();
}

void CommandPaletteSheet::end() { host_.end(); }

void CommandPaletteSheet::refresh() {
    if (!host_.isUp()) {
        refreshTimer_.disconnect();
        return;
    }
    resize();
    if (refreshedContext) {
        const std::string context = refreshedContext();
        // Compared with the text on show, so an unchanged title touches neither the label nor its
        // tooltip.
        if (context != contextLabel_.get_text().raw()) {
            contextLabel_.set_text(context);
            contextLabel_.set_tooltip_text(context);
            Surfaces::accessibleLabel(contextLabel_, context);
        }
    }
    if (!refreshedEntries)
        return;
    std::vector<Entry> entries = refreshedEntries();
    const KeyLabels& labels = KeyboardLabels::current();
    // Changed key labels alone force a rebuild too, although the entries are equal. With both
    // unchanged the rows stay as they are, and so do selection and scroll position.
    if (entries == palette_.entries() && labels == labels_)
        return;
    labels_ = labels;
    // Taken as a copy before showRows clears the rows it is read from. The id, not the row index,
    // is carried over, because the entry may land on another row.
    const std::optional<Entry> kept = selectedEntry();
    palette_ = CommandPalette(std::move(entries), palette_);
    showRows(kept ? std::optional{kept->id()} : std::nullopt, true);
}

std::optional<CommandPaletteSheet::Entry> CommandPaletteSheet::selectedEntry() const {
    const auto row = list_.selected();
    // The list reports a bare index, so it is checked against the present rows; a heading or
    // silence row yields nothing.
    if (!row || *row >= static_cast<int>(rows_.size()) || rows_[*row].entry() == nullptr)
        return std::nullopt;
    return *rows_[*row].entry();
}

void CommandPaletteSheet::measureRows() {
    heights_.clear();
    heights_.reserve(rows_.size());
    for (const Row& row : rows_)
        heights_.push_back(row.height(rowWidth_));
}

// Expects heights_ to match rows_ and the list to have been loaded with those rows, since it may
// pass new heights to it. Without a window, as during construction, the room is left unset.
void CommandPaletteSheet::resize() {
    Gtk::Window* window = invokingWindow_.get();
    const std::optional<double> roomWidth = window ? std::optional<double>(window->get_width()) : std::nullopt;
    const std::optional<double> roomHeight = window ? std::optional<double>(WindowBackdrop::roomHeight(*window)) : std::nullopt;
    const double width = PaletteViewport::width(InterfaceSize::shared().scale(), roomWidth);
    const double rowWidth = std::max(1.0, width - scrollBarWidth(scroller_));
    if (rowWidth != rowWidth_) {
        rowWidth_ = rowWidth;
        measureRows();
        list_.remeasure(heights_);
    }
    // The number of rows up to and including the first entry. With a heading at row 0 and an entry
    // at row 1 it is 2, so firstWhole is the height of both. Without entries all rows count, which
    // is the silence row.
    const auto firstEntry = entryRows_.empty() ? rows_.size() : static_cast<std::size_t>(*entryRows_.begin()) + 1;
    const double firstWhole = std::accumulate(heights_.begin(), heights_.begin() + firstEntry, 0.0);
    // All that is not list: 73 + 2 + 40 = 115 at 100 %. The rules are not scaled.
    const double fixed = scaled(searchRowHeight) + 2 * ruleHeight + scaled(bandHeight);
    const double limit = PaletteViewport::limit(roomHeight, fixed, scaled(mostListHeight), firstWhole);
    const PaletteViewport viewport(heights_, entryRows_, limit, scaled(listPadding));
    initialVisibleRow_ = viewport.initialRow;
    listHeight_ = viewport.height;
    host_.resize({width, fixed + listHeight_});
    // Asks for a new layout pass even if the host's size stays the same, so the views follow
    // listHeight_.
    root_->queue_allocate();
}

// Steps depend on each other: heights are measured from the new rows, the list is loaded with
// them, and resize then works out initialVisibleRow_, which the scrolling at the end reads. Typing
// passes refreshing as false and gets the initial selection; a refresh tries to keep the given id.
void CommandPaletteSheet::showRows(const std::optional<Entry::ID>& preserving, bool refreshing) {
    ++rebuilds_;
    const std::string query = field_.get_text();
    rows_.clear();
    entryRows_.clear();
    headingRows_.clear();
    shown_.clear();
    if (const auto silence = palette_.silence(query)) {
        rows_.push_back(Row::silence(*silence));
    } else {
        for (CommandPalette::Group& group : palette_.groups(query)) {
            // Indices are taken before the push, so they name the row about to be added. Two
            // groups with two entries and one entry give heading rows 0 and 3 and entry rows 1, 2
            // and 4.
            headingRows_.insert(static_cast<int>(rows_.size()));
            rows_.push_back(Row::heading(std::move(group.title)));
            for (Entry& entry : group.entries) {
                entryRows_.insert(static_cast<int>(rows_.size()));
                rows_.push_back(Row::entry(entry));
                // The row received a copy just before, so the entry can be moved from here.
                shown_.push_back(std::move(entry));
            }
        }
    }
    const std::optional<Entry::ID> wanted =
        refreshing ? PaletteSelection::refreshed(preserving, shown_) : PaletteSelection::initial(shown_);
    measureRows();
    std::vector<PaletteList::Kind> kinds;
    kinds.reserve(rows_.size());
    for (const Row& row : rows_)
        kinds.push_back(row.entry() ? entryKind : std::holds_alternative<Row::Heading>(row.value) ? headingKind
                                                                                                  : silenceKind);
    // The list keeps no selection of its own across a rebuild: a row the kept entry no longer
    // stands on must not stay selected for Return to act on.
    list_.reload(std::move(kinds), heights_);
    resize();
    const std::optional<int> found = rowOf(wanted);
    // Set before the early return, so that Run is dimmed when nothing is selected.
    setRunLit(found.has_value());
    if (!found)
        return;
    list_.select(found);
    // A refresh scrolls only to bring the kept row into view; a new query goes back to the top, or
    // to the selected row if the viewport was sized to begin there.
    if (refreshing)
        list_.reveal(*found);
    else
        list_.scrollToTop(*found == initialVisibleRow_ ? *found : 0);
}

// Walks shown_ and entryRows_ in step, which works because showRows adds to both together. With
// entry rows 1, 2 and 4, the third shown entry is on row 4.
std::optional<int> CommandPaletteSheet::rowOf(const std::optional<Entry::ID>& id) const {
    if (!id)
        return std::nullopt;
    // The shown entries are the entry rows, in order.
    auto row = entryRows_.begin();
    for (const Entry& entry : shown_) {
        if (entry.id() == *id)
            return *row;
        ++row;
    }
    return std::nullopt;
}

void CommandPaletteSheet::move(int by) {
    const std::optional<Entry> current = selectedEntry();
    const std::optional<int> row =
        rowOf(PaletteSelection::moved(current ? std::optional{current->id()} : std::nullopt, by, shown_));
    if (!row)
        return;
    list_.select(row);
    // The heading rows are passed in so that a heading can be brought into view along with the
    // entry; hence possibly more than one row to reveal.
    for (int revealed : PaletteSelection::revealed(*row, headingRows_))
        list_.reveal(revealed);
    setRunLit(true);
}

// A missing or outside row, a heading, an entry with a reason or a refusal from permits leaves the
// palette open and chosen_ untouched. permits is asked last, only about an entry that passed the
// other checks.
void CommandPaletteSheet::choose(std::optional<int> row) {
    if (!row || *row < 0 || *row >= static_cast<int>(rows_.size()))
        return;
    const Entry* entry = rows_[*row].entry();
    if (entry == nullptr || entry->reason || (permits && !permits(*entry)))
        return;
    // Stored as a copy before ending, because the host's closing callback reads it from here.
    chosen_ = *entry;
    end();
}

void CommandPaletteSheet::setRunLit(bool lit) {
    const Gdk::RGBA ink = Surfaces::label(lit ? 1 : 2);
    Surfaces::ink(run_, ink);
    runKey_.ink = ink;
    runKey_.redraw();
}

// The casts hold because showRows derives each kind from the same row that is read here, and
// makeCell builds the cell from that kind. An entry without an accelerator is shown without a key.
void CommandPaletteSheet::fill(Gtk::Widget& cell, int row) {
    const Row& shown = rows_[row];
    if (const Entry* entry = shown.entry()) {
        const std::optional<Key> key = entry->accelerator ? keymap_[*entry->accelerator] : std::nullopt;
        static_cast<PaletteRowCell&>(cell).show(*entry, key);
    } else if (const auto* heading = std::get_if<Row::Heading>(&shown.value)) {
        static_cast<PaletteWordsCell&>(cell).words.set_text(heading->title);
    } else {
        static_cast<PaletteWordsCell&>(cell).words.set_text(std::get<Row::Silence>(shown.value).words);
    }
}

} // namespace lumvane
