/*
 * Builds a filterable font list for GTK from a text field, a scroller around one self-drawn list
 * widget, and a ring painted on top. Data comes in through show, which hands the filter to the
 * field and the rows with the lit index to the list; typing, key presses and picks go out through
 * callbacks. A pick therefore lights nothing here until the owner calls show again. Geometry comes
 * from FontPickerLayout at the current interface scale, and relayout has to follow a change of
 * width or scale because it also drops the cached faces. Scrolling to a lit row can take two
 * steps, one at once and one after the next allocation.
 */
#include "Lumvane/SettingsWindow/SettingsFontPicker.h"

#include <cmath>

#include <gtk/gtk.h>
#include <gtkmm/eventcontrollerfocus.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/snapshot.h>

#include "Lumvane/Engine/HardwareKeys.h"
#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/SettingsWindow/TerminalFonts.h"
#include "Lumvane/Shell/EventModifiers.h"
#include "Lumvane/Shell/FocusColour.h"
#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/ProgramOutput/TerminalFind.h"
#include "LumvaneCore/State/SettingsControlLayout.h"

namespace lumvane {

namespace {

// Both sizes are unscaled; the drawing code passes them through the layout's scaled() before use.
constexpr double titlePoints = 13;
constexpr double tagPoints = 12;

// GTK allocates in whole pixels, so each edge and length is rounded on its own: x 10.4 with width
// 20.6 becomes 10 and 21. The -1 means no baseline.
void place(Gtk::Widget& child, Rect frame) {
    child.size_allocate(Gtk::Allocation(static_cast<int>(std::round(frame.x)), static_cast<int>(std::round(frame.y)),
                                        static_cast<int>(std::round(frame.width)),
                                        static_cast<int>(std::round(frame.height))),
                        -1);
}

Rect boundsOf(const Gtk::Widget& widget) {
    return {0, 0, static_cast<double>(widget.get_width()), static_cast<double>(widget.get_height())};
}

// The title alone, or the title and its tag joined by a comma, so assistive tools also get what
// the tag shows on screen.
std::string spoken(const FontList::Row& row) {
    return row.tag ? row.title() + ", " + std::string(title(*row.tag)) : row.title();
}

// Takes the face by value, so the caller's description keeps its size. An absolute size is in
// Pango units of 1/1024 and is not scaled by the font resolution: a length of 13 is stored as
// 13312.
Pango::FontDescription sized(Pango::FontDescription face, double length) {
    face.set_absolute_size(length * PANGO_SCALE);
    return face;
}

// A text of one line, drawn with its left edge at `left` and its middle on the row's middle.
void drawLine(const Glib::RefPtr<Gtk::Snapshot>& snapshot, const Glib::RefPtr<Pango::Layout>& text, double left,
              Rect row, const Gdk::RGBA& colour) {
    int width = 0, height = 0;
    text->get_size(width, height);
    // Pango reports the height in its own units, so it is divided by PANGO_SCALE first. A row at y
    // 40, 24 high, with text 16 high starts the text at 40 + 12 - 8 = 44.
    const graphene_point_t at = GRAPHENE_POINT_INIT(
        static_cast<float>(left), static_cast<float>(row.y + row.height / 2 - static_cast<double>(height) / PANGO_SCALE / 2));
    // The layout is drawn at the origin, so the origin is moved to the text; save and restore keep
    // that shift from reaching whatever is drawn next.
    gtk_snapshot_save(snapshot->gobj());
    gtk_snapshot_translate(snapshot->gobj(), &at);
    gtk_snapshot_append_layout(snapshot->gobj(), text->gobj(), colour.gobj());
    gtk_snapshot_restore(snapshot->gobj());
}

double textWidth(const Glib::RefPtr<Pango::Layout>& text) {
    int width = 0, height = 0;
    text->get_size(width, height);
    return static_cast<double>(width) / PANGO_SCALE;
}

} // namespace

// FilterField

SettingsFontPicker::FilterField::FilterField() : Glib::ObjectBase("LumvaneFontFilterField") {
    set_placeholder_text("Filter fonts");
    set_enable_undo(true);
    Surfaces::accessibleLabel(*this, "Filter fonts");
    // gtkmm leaves this signal out; the text it gives is the input method's composition so far.
    g_signal_connect(gobj(), "preedit-changed", G_CALLBACK(+[](GtkText*, const char* preedit, gpointer field) {
                         static_cast<FilterField*>(field)->preedit_ = preedit != nullptr ? preedit : "";
                     }),
                     this);
    auto focus = Gtk::EventControllerFocus::create();
    focus->signal_enter().connect([this] {
        if (focused)
            focused();
    });
    add_controller(focus);
}

// Rows

SettingsFontPicker::Rows::Element::Element(const FontList::Row& row, std::function<void()> pressed)
    : Glib::ObjectBase("LumvaneFontRow"), AccessibleRole(GTK_ACCESSIBLE_ROLE_RADIO), pressed_(std::move(pressed)) {
    // Clicks fall through to the Rows widget behind, whose gesture works out the row from the y
    // position.
    set_can_target(false);
    Surfaces::accessibleLabel(*this, spoken(row));
}

bool SettingsFontPicker::Rows::Element::performPress() {
    pressed_();
    return true;
}

SettingsFontPicker::Rows::Rows(Glib::RefPtr<Gtk::Adjustment> scrolled)
    : Glib::ObjectBase("LumvaneFontRows"), AccessibleRole(GTK_ACCESSIBLE_ROLE_RADIO_GROUP), scrolled_(std::move(scrolled)),
      press_(Gtk::GestureClick::create()) {
    press_->set_button(GDK_BUTTON_PRIMARY);
    press_->signal_pressed().connect([this](int, double, double y) { pressedAt(y); });
    add_controller(press_);
    Surfaces::accessibleLabel(*this, "Font");
    DisplaySettings::shared().redraws(*this);
}

// The elements are owned here but parented to this widget, and GTK expects a widget to have no
// children left when it is finalized.
SettingsFontPicker::Rows::~Rows() {
    for (auto& element : elements_)
        element->unparent();
}

FontPickerLayout SettingsFontPicker::Rows::layout() { return {InterfaceSize::shared().scale()}; }

void SettingsFontPicker::Rows::show(const std::vector<FontList::Row>& rows, std::optional<std::size_t> lit) {
    // Compared before rows_ is overwritten; the answer decides both the rebuild and whether a
    // second scroll is needed.
    const bool newRows = rows != rows_;
    if (newRows) {
        rows_ = rows;
        rebuild();
    } else if (lit == lit_) {
        return;
    }
    // Stored before the calls below, because lightElements and scrollToLit both read lit_.
    lit_ = lit;
    queue_draw();
    lightElements();
    scrollToLit(newRows);
}

// The cached faces carry the old size, so they go. The lit row's place is computed at the new
// scale but scrolled to only in size_allocate_vfunc, when the list has its new height.
void SettingsFontPicker::Rows::relayout() {
    faces_.clear();
    queue_resize();
    if (lit_)
        pendingScroll_ = layout().visibleRect(*lit_, rows_.size(), get_width());
}

void SettingsFontPicker::Rows::forgetFaces() {
    faces_.clear();
    queue_draw();
}

void SettingsFontPicker::Rows::rebuild() {
    for (auto& element : elements_)
        element->unparent();
    elements_.clear();
    for (const auto& row : rows_) {
        // Each element's handler keeps its own copy of the row, so it does not refer into rows_,
        // which a later show overwrites. pick is looked up at the press, so it may be set after
        // the rows are built.
        elements_.push_back(std::make_unique<Element>(row, [this, row] {
            if (pick)
                pick(row);
        }));
        elements_.back()->set_parent(*this);
    }
    queue_resize();
}

// Gives every element an explicit checked state, so the formerly lit one is cleared too; with no
// lit row, the comparison with the empty optional is false for all of them. The group's
// description carries the lit title, or is empty when the index is absent or past the end.
void SettingsFontPicker::Rows::lightElements() {
    for (std::size_t index = 0; index < elements_.size(); ++index)
        gtk_accessible_update_state(GTK_ACCESSIBLE(elements_[index]->gobj()), GTK_ACCESSIBLE_STATE_CHECKED,
                                    index == lit_ ? GTK_ACCESSIBLE_TRISTATE_TRUE : GTK_ACCESSIBLE_TRISTATE_FALSE, -1);
    const std::string litTitle = lit_ && *lit_ < rows_.size() ? rows_[*lit_].title() : "";
    gtk_accessible_update_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, litTitle.c_str(), -1);
}

void SettingsFontPicker::Rows::scrollToLit(bool newRows) {
    const Rect wanted = lit_ ? layout().visibleRect(*lit_, rows_.size(), get_width()) : Rect();
    scrollIn(wanted);
    // New rows change the list's height only at its next allocation; the row is brought in again then.
    if (newRows)
        pendingScroll_ = wanted;
}

// The adjustment clamps its value to its upper bound less the page size. While it still has an old
// height of 120 with a page of 100, it cannot go past 20, which is why new rows need the later
// scroll as well.
void SettingsFontPicker::Rows::scrollIn(Rect wanted) {
    scrolled_->set_value(FontPickerLayout::scrolledTo(wanted, scrolled_->get_value(), scrolled_->get_page_size()));
}

// A press that falls on no row gives no index and is ignored. The lit row is not changed here;
// that waits for the owner's next show.
void SettingsFontPicker::Rows::pressedAt(double y) {
    const auto index = layout().rowAt(SettingsControlLayout::pressed(y), rows_.size());
    if (index && pick)
        pick(rows_[*index]);
}

Gtk::SizeRequestMode SettingsFontPicker::Rows::get_request_mode_vfunc() const {
    return Gtk::SizeRequestMode::CONSTANT_SIZE;
}

void SettingsFontPicker::Rows::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural,
                                             int& minimumBaseline, int& naturalBaseline) const {
    // Only the height is asked for. A width request of 0 lets the scroller, which never scrolls
    // sideways, decide how wide the list is.
    minimum = natural =
        orientation == Gtk::Orientation::VERTICAL ? static_cast<int>(std::ceil(layout().listHeight(rows_.size()))) : 0;
    minimumBaseline = naturalBaseline = -1;
}

void SettingsFontPicker::Rows::size_allocate_vfunc(int width, int, int) {
    const auto layout = this->layout();
    for (std::size_t index = 0; index < elements_.size(); ++index)
        place(*elements_[index], layout.row(index, width));
    if (pendingScroll_) {
        // The scroller has taken the list's new height by now.
        Rect wanted = *pendingScroll_;
        // The rectangle was computed with the width known at that time, possibly that of an
        // earlier allocation, so the current one replaces it.
        wanted.width = width;
        // Cleared before scrolling, so one request is used once and later allocations leave the
        // user's scroll position alone.
        pendingScroll_.reset();
        scrollIn(wanted);
    }
}

// Draws just the rows that meet the visible stretch, so faces are looked up only for rows that
// come into view. The range excludes its end: first 3 and end 8 draw rows 3 to 7 and set drawn_ to
// 5. The child elements are never snapshotted, which keeps them invisible.
void SettingsFontPicker::Rows::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const double top = scrolled_->get_value();
    // A page size of 0 means the scroller has no extent yet; the widget's full height stands in
    // for it.
    const double page = scrolled_->get_page_size() > 0 ? scrolled_->get_page_size() : get_height();
    const auto [first, end] = layout().rowsBetween(top, top + page, rows_.size());
    for (std::size_t index = first; index < end; ++index)
        drawRow(snapshot, index);
    drawn_ = end - first;
}

void SettingsFontPicker::Rows::drawRow(const Glib::RefPtr<Gtk::Snapshot>& snapshot, std::size_t index) {
    const auto layout = this->layout();
    const FontList::Row& row = rows_[index];
    const Rect shape = layout.row(index, get_width());
    if (index == lit_) {
        const auto& palette = DisplaySettings::shared().palette();
        const Rect band = layout.litBand(shape);
        Surfaces::fill(snapshot, Surfaces::colour(palette.selectionFill), band, FontPickerLayout::litRadius);
        // The outline is pushed out by half its width of 1, with the radius grown to match, so the
        // line is centred on the band's edge.
        Surfaces::border(snapshot, Surfaces::colour(palette.selectionBorder), band.insetBy(-0.5),
                         FontPickerLayout::litRadius + 0.5, 1);
    }
    // The right limit for the title. The tag is laid out first and moves it left: with a limit of
    // 200, a tag 60 wide and a gap of 8, the title must end at 132.
    double right = layout.textRight(shape);
    if (row.tag) {
        auto tag = create_pango_layout(std::string(title(*row.tag)));
        tag->set_font_description(Surfaces::systemFont(layout.scaled(tagPoints)));
        const double width = textWidth(tag);
        drawLine(snapshot, tag, right - width, shape, Surfaces::label(1));
        right -= width + layout.tagGap();
    }
    // A font that is not installed has no face to show, so its title is set in the system font and
    // the dimmer label colour, and face() is not called for it. A row without a family uses the
    // fallback family.
    const bool missing = row.tag == FontList::Row::Tag::notInstalled;
    auto words = create_pango_layout(row.title());
    if (missing)
        words->set_font_description(Surfaces::systemFont(layout.scaled(titlePoints)));
    else if (row.family)
        words->set_font_description(face(*row.family));
    else
        words->set_font_description(sized(Pango::FontDescription(TerminalFonts::fallbackFamily), layout.scaled(titlePoints)));
    words->set_ellipsize(Pango::EllipsizeMode::END);
    const double left = layout.textLeft(shape);
    // Ellipsizing needs a width, in Pango units: 120 becomes 122880. It is held at 0 or more
    // because Pango reads -1 as no limit, which would let the title run under the tag.
    words->set_width(static_cast<int>(std::max(0.0, right - left) * PANGO_SCALE));
    drawLine(snapshot, words, left, shape, Surfaces::label(missing ? 1 : 0));
}

// Looks a family up on the first call and answers from the cache after that, so looked_ counts
// misses only. The key holds no size, so the cache is right only if it is cleared when the scale
// changes. The returned reference lasts until the cache is next cleared; adding other families
// does not move it.
const Pango::FontDescription& SettingsFontPicker::Rows::face(const std::string& family) {
    if (const auto found = faces_.find(family); found != faces_.end())
        return found->second;
    ++looked_;
    const double size = layout().scaled(titlePoints);
    return faces_.emplace(family, sized(TerminalFonts::font(family, size), size)).first->second;
}

// Ring

SettingsFontPicker::Ring::Ring() : Glib::ObjectBase("LumvaneFontPickerRing") {
    set_can_target(false);
    set_can_focus(false);
}

void SettingsFontPicker::Ring::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    // A line centred on the path: the border's outer edge lies half the width outside it.
    const double half = FontPickerLayout::ringWidth / 2;
    Surfaces::border(snapshot, FocusColour::of(*this), boundsOf(*this).insetBy(FontPickerLayout::ringInset - half),
                     FontPickerLayout::ringRadius + half, FontPickerLayout::ringWidth);
}

// SettingsFontPicker

SettingsFontPicker::SettingsFontPicker() : Glib::ObjectBase("LumvaneSettingsFontPicker") {
    field_.set_parent(*this);
    scroll_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    scroll_.set_overlay_scrolling(true);
    scroll_.set_has_frame(false);
    // The list reads and sets the scroller's own vertical adjustment, so the scroller must exist
    // first.
    rows_ = std::make_unique<Rows>(scroll_.get_vadjustment());
    // As high as its rows, also when they do not fill the view.
    rows_->set_valign(Gtk::Align::START);
    rows_->pick = [this](const FontList::Row& row) {
        if (pick)
            pick(row);
    };
    scroll_.set_child(*rows_);
    scroll_.set_parent(*this);
    ring_.set_visible(false);
    ring_.set_parent(*this);

    // Before the input method: the field's own key handling feeds it.
    auto keys = Gtk::EventControllerKey::create();
    // In the capture phase this handler sees the key before the field's own handling does.
    keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    keys->signal_key_pressed().connect(
        [this, keys = keys.get()](unsigned keyval, unsigned keycode, Gdk::ModifierType state) {
            // While text is being composed, the key belongs to the input method, so the owner is
            // not offered it.
            if (field_.holdsMarkedText())
                return false;
            const auto code = HardwareKeys::virtualKeyCode(keycode);
            // A press that ended a composition arrives here with the composition already gone. If
            // the hook stamped time 5000 and this press has the same time and code, it is
            // swallowed; another key at 5000 still goes to the owner.
            if (compositionTime == KeyStamp{keys->get_current_event_time(), code})
                return true;
            return pressed && pressed({code, modifiers(state), keyval});
        },
        false);
    field_.add_controller(keys);
    // A pasted or typed line break becomes a space as it comes in, so the caret stays where the text went.
    field_.signal_insert_text().connect(
        [this](const Glib::ustring& text, int* position) {
            const std::string single = TerminalFind::singleLine(text.raw());
            if (single == text.raw())
                return;
            // The original insertion is stopped and the one-line text inserted instead, which
            // emits this signal again; text that singleLine leaves unchanged returns early above.
            // The length is in bytes, and position is passed on so that the caller gets the
            // caret's new place.
            g_signal_stop_emission_by_name(field_.gobj(), "insert-text");
            field_.insert_text(single, static_cast<int>(single.size()), *position);
        },
        false);
    field_.signal_changed().connect([this] { textChanged(); });

    DisplaySettings::shared().redraws(*this);
    // A change of scale lays the picker out again at the last width it was given, which is 0 until
    // the owner calls relayout.
    InterfaceSize::shared().paint(*this, [](SettingsFontPicker& picker) { picker.relayout(picker.width_); });
}

// The children are members, destroyed after this body runs, so they are detached from the widget
// tree first. The list is taken out of the scroller because rows_ owns it.
SettingsFontPicker::~SettingsFontPicker() {
    scroll_.unset_child();
    field_.unparent();
    scroll_.unparent();
    ring_.unparent();
}

FontPickerLayout SettingsFontPicker::layout() { return {InterfaceSize::shared().scale()}; }

void SettingsFontPicker::relayout(double width) {
    width_ = width;
    PangoAttrList* attributes = pango_attr_list_new();
    const auto font = Surfaces::systemFont(layout().scaled(titlePoints));
    // The list takes ownership of the attribute, and the field keeps its own reference to the
    // list, so the single unref below releases everything held here.
    pango_attr_list_insert(attributes, pango_attr_font_desc_new(font.gobj()));
    gtk_text_set_attributes(field_.gobj(), attributes);
    pango_attr_list_unref(attributes);
    rows_->relayout();
    ring_.queue_draw();
    queue_resize();
}

void SettingsFontPicker::show(const FontList& list) {
    // Text is written only when it differs, since replacing it moves the caret to the end; after
    // ordinary typing the owner's list already matches the field. During a composition the field
    // is left alone so the unfinished text is not disturbed.
    if (!field_.holdsMarkedText() && field_.get_text().raw() != list.filter())
        replaceText(list.filter());
    rows_->show(list.rows(), list.litIndex());
}

bool SettingsFontPicker::holdsKeyboard() const { return field_.has_focus(); }

void SettingsFontPicker::setRinged(bool ringed) {
    ringed_ = ringed;
    ring_.set_visible(ringed);
}

void SettingsFontPicker::textChanged() {
    if (!replacing_ && edited)
        edited(field_.get_text());
}

void SettingsFontPicker::replaceText(const std::string& text) {
    // Setting the text emits the changed signal synchronously, so the flag has to cover the whole
    // call; otherwise textChanged would report the owner's own filter back to it.
    replacing_ = true;
    field_.set_text(text);
    field_.set_position(-1);
    replacing_ = false;
}

Gtk::SizeRequestMode SettingsFontPicker::get_request_mode_vfunc() const { return Gtk::SizeRequestMode::CONSTANT_SIZE; }

void SettingsFontPicker::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural,
                                       int& minimumBaseline, int& naturalBaseline) const {
    // The width is the one last given to relayout and the height comes from the layout, both
    // rounded up to whole pixels. The children's measurements below do not affect the result.
    const double length = orientation == Gtk::Orientation::HORIZONTAL ? width_ : layout().height();
    minimum = natural = static_cast<int>(std::ceil(length));
    minimumBaseline = naturalBaseline = -1;
    // GTK asks children to be measured before they are placed.
    int childMinimum = 0, childNatural = 0, baseline = 0;
    for (const Gtk::Widget* child : {static_cast<const Gtk::Widget*>(&field_), static_cast<const Gtk::Widget*>(&scroll_)})
        child->measure(orientation, -1, childMinimum, childNatural, baseline, baseline);
}

void SettingsFontPicker::size_allocate_vfunc(int width, int height, int) {
    const auto layout = this->layout();
    place(field_, layout.field(width));
    place(scroll_, layout.scroll(width));
    // The ring covers the whole picker, and its inset is applied when it draws.
    place(ring_, {0, 0, static_cast<double>(width), static_cast<double>(height)});
}

// Painted from back to front: the box, the rule, the field and the list, then the ring, so nothing
// covers the focus mark.
void SettingsFontPicker::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const auto layout = this->layout();
    const double width = get_width();
    Surfaces::fill(snapshot, Surfaces::colour(DisplaySettings::shared().palette().paletteChipFill), layout.box(width),
                   FontPickerLayout::boxRadius);
    Surfaces::fill(snapshot, Surfaces::separator(), layout.rule(width), 0);
    snapshot_child(field_, snapshot);
    snapshot_child(scroll_, snapshot);
    snapshot_child(ring_, snapshot);
}

} // namespace lumvane
