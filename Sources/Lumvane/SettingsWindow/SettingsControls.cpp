/*
 * Draws the settings window's controls and turns presses into requests to their owner. A press
 * goes through pressedAt to the control's `clicked`, which asks the layout what was hit and calls
 * the owner's callback; the owner answers with show, which stores the value, queues a redraw and
 * updates what assistive tools read. Measuring, drawing and hit testing each build their layout
 * from the current interface size, so they agree as long as none of them keeps lengths of its own.
 * Colours are likewise looked up at each draw. The stops therefore register with the two hubs only
 * to be drawn or measured again.
 */
#include "Lumvane/SettingsWindow/SettingsControls.h"

#include <cmath>

#include <gtk/gtk.h>
#include <gtkmm/snapshot.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

namespace {

using Layout = SettingsControlLayout;

GtkAccessible* accessible(Gtk::Widget& widget) { return GTK_ACCESSIBLE(widget.gobj()); }

void speakLabel(Gtk::Widget& widget, const std::string& label) { Surfaces::accessibleLabel(widget, label); }

void speakDisabled(Gtk::Widget& widget, bool disabled) {
    // The argument list is variadic, made of state and value pairs closed by -1; without the -1
    // GTK would read past the arguments.
    gtk_accessible_update_state(accessible(widget), GTK_ACCESSIBLE_STATE_DISABLED, disabled, -1);
}

void speakChecked(Gtk::Widget& widget, bool checked) {
    // The checked state is a tristate in GTK, not a boolean, so the bool is translated first.
    gtk_accessible_update_state(accessible(widget), GTK_ACCESSIBLE_STATE_CHECKED,
                                checked ? GTK_ACCESSIBLE_TRISTATE_TRUE : GTK_ACCESSIBLE_TRISTATE_FALSE, -1);
}

// A value control speaks as a spin button: its range, its value and the value's words.
void speakRange(Gtk::Widget& widget, double lowest, double highest) {
    // GTK reads these variadic values as doubles. Declaring the parameters double converts a
    // caller's integer before it gets here, where nothing would convert it.
    gtk_accessible_update_property(accessible(widget), GTK_ACCESSIBLE_PROPERTY_VALUE_MIN, lowest,
                                   GTK_ACCESSIBLE_PROPERTY_VALUE_MAX, highest, -1);
}

void speakNow(Gtk::Widget& widget, double value, const std::string& words) {
    gtk_accessible_update_property(accessible(widget), GTK_ACCESSIBLE_PROPERTY_VALUE_NOW, value,
                                   GTK_ACCESSIBLE_PROPERTY_VALUE_TEXT, words.c_str(), -1);
}

void speakDescription(Gtk::Widget& widget, std::string_view words) {
    // A string_view need not end in a null character, which the C call relies on, so the words are
    // copied into a string first.
    const std::string text(words);
    gtk_accessible_update_property(accessible(widget), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, text.c_str(), -1);
}

// Points before the interface scale; SettingsStop::text scales them, so callers must not.
constexpr double textPoints = 13;
constexpr double glyphPoints = 15;

} // namespace

// PassedOverByTab

PassedOverByTab::PassedOverByTab() : Glib::ExtraClassInit(classInit) {}

// Replaces the class's handler for keyboard focus movement. A direct grab_focus goes through a
// different handler, which is why pressedAt can still focus a stop. The lambda captures nothing,
// so it converts to the plain C function pointer the class holds.
void PassedOverByTab::classInit(void* klass, void*) {
    GTK_WIDGET_CLASS(klass)->focus = [](GtkWidget*, GtkDirectionType) -> gboolean { return FALSE; };
}

// SettingsStop

SettingsStop::SettingsStop() : press_(Gtk::GestureClick::create()) {
    // Worked out when asked for, so it follows the present allocation. SettingsSectionList puts
    // its own shape in place of this one.
    ring = [this] { return bounds().insetBy(Layout::margin); };
    press_->set_button(GDK_BUTTON_PRIMARY);
    press_->signal_pressed().connect([this](int, double x, double y) { pressedAt(x, y); });
    add_controller(press_);
    DisplaySettings::shared().redraws(*this);
    // The painter first runs here, while the derived control is not yet built. It only queues a
    // resize, so the pure virtual fitting is not reached until GTK measures the finished control.
    InterfaceSize::shared().paint(*this, [](SettingsStop& stop) { stop.queue_resize(); });
}

SettingsControlLayout SettingsStop::layout() const { return {InterfaceSize::shared().scale()}; }

Rect SettingsStop::bounds() const { return {0, 0, static_cast<double>(get_width()), static_cast<double>(get_height())}; }


// Neither length depends on the other, which is why measure_vfunc can ignore the size it is given.
Gtk::SizeRequestMode SettingsStop::get_request_mode_vfunc() const { return Gtk::SizeRequestMode::CONSTANT_SIZE; }

void SettingsStop::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural, int& minimumBaseline,
                                 int& naturalBaseline) const {
    const Size size = fitting();
    const double length = orientation == Gtk::Orientation::HORIZONTAL ? size.width : size.height;
    // Rounded up so that a fraction is not cut off: 30.2 asks for 31. As minimum and natural are
    // equal, the parent is told the control cannot do with less.
    minimum = natural = static_cast<int>(std::ceil(length));
    // In GTK, -1 means that the widget has no baseline to align on.
    minimumBaseline = naturalBaseline = -1;
}

void SettingsStop::pressedAt(double x, double y) {
    // A press that can focus the stop does so before it acts, as the walk then follows the focus.
    if (get_focusable() && !has_focus())
        grab_focus();
    // `clicked` may be empty: SettingsSwitch clears it, so a press handled here can move the focus
    // there but does nothing more.
    if (clicked)
        clicked({Layout::pressed(x), Layout::pressed(y)});
}

Glib::RefPtr<Pango::Layout> SettingsStop::text(const std::string& words, double points, bool tabularDigits) const {
    // Shaping is const in GTK's eyes, but a layout comes only from the widget's own context.
    auto layout = const_cast<SettingsStop*>(this)->create_pango_layout(words);
    // The local `layout` hides the method of the same name, hence `this->`. The scale is read on
    // each call, so a text must not be kept across a change of interface size.
    layout->set_font_description(Surfaces::systemFont(this->layout().scaled(points)));
    if (tabularDigits) {
        // Digits of equal width keep a centred number from shifting as its digits change. The list
        // takes over the inserted attribute and the layout takes its own reference to the list, so
        // the one unref below releases all that is held here.
        PangoAttrList* attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes, pango_attr_font_features_new("tnum"));
        pango_layout_set_attributes(layout->gobj(), attributes);
        pango_attr_list_unref(attributes);
    }
    return layout;
}

Size SettingsStop::extent(const Glib::RefPtr<Pango::Layout>& text) {
    int width = 0, height = 0;
    text->get_size(width, height);
    // Pango counts in units of 1/PANGO_SCALE, which is 1024: a width of 51200 becomes 50.
    return {static_cast<double>(width) / PANGO_SCALE, static_cast<double>(height) / PANGO_SCALE};
}

void SettingsStop::drawText(const Glib::RefPtr<Gtk::Snapshot>& snapshot, const Glib::RefPtr<Pango::Layout>& text,
                            Point origin, const Gdk::RGBA& colour) {
    const graphene_point_t at = GRAPHENE_POINT_INIT(static_cast<float>(origin.x), static_cast<float>(origin.y));
    // A layout is drawn at the snapshot's origin, so the origin is moved to the text. Save and
    // restore must stay paired, or later drawing would be moved as well.
    gtk_snapshot_save(snapshot->gobj());
    gtk_snapshot_translate(snapshot->gobj(), &at);
    gtk_snapshot_append_layout(snapshot->gobj(), text->gobj(), colour.gobj());
    gtk_snapshot_restore(snapshot->gobj());
}

void SettingsStop::drawCentred(const Glib::RefPtr<Gtk::Snapshot>& snapshot, const Glib::RefPtr<Pango::Layout>& text,
                               Rect rect, const Gdk::RGBA& colour) {
    const Size size = extent(text);
    // For a rectangle at x 10 that is 40 wide and a text 12 wide, the text starts at 10 + 20 - 6 =
    // 24. A text wider than the rectangle sticks out equally on both sides.
    drawText(snapshot, text,
             {rect.x + rect.width * 0.5 - size.width * 0.5, rect.y + rect.height * 0.5 - size.height * 0.5}, colour);
}

void SettingsStop::drawWell(const Glib::RefPtr<Gtk::Snapshot>& snapshot, Rect rect, bool live) {
    // A one-point line along a path half a point inside the rectangle covers its outermost point.
    const Rect path = rect.insetBy(Layout::strokeInset);
    // wellRadius belongs to the path in the middle of the line. The line's outer edge lies
    // strokeInset further out, so its radius grows by the same amount and the curves stay
    // parallel.
    const double outer = Layout::wellRadius + Layout::strokeInset;
    if (!live) {
        Surfaces::border(snapshot, Surfaces::separator(), rect, outer, 1);
        return;
    }
    const auto& palette = DisplaySettings::shared().palette();
    Surfaces::fill(snapshot, Surfaces::colour(palette.paletteChipFill), path, Layout::wellRadius);
    Surfaces::border(snapshot, Surfaces::colour(palette.selectionBorder), rect, outer, 1);
}

// `shape` is the path in the middle of the outline, not its outer edge: the border reaches
// strokeInset beyond it on each side. A caller that must stay within a rectangle insets it first.
void SettingsStop::drawChosen(const Glib::RefPtr<Gtk::Snapshot>& snapshot, Rect shape) {
    const auto& palette = DisplaySettings::shared().palette();
    Surfaces::fill(snapshot, Surfaces::colour(palette.selectionFill), shape, Layout::pillRadius);
    Surfaces::border(snapshot, Surfaces::colour(palette.selectionBorder), shape.insetBy(-Layout::strokeInset),
                     Layout::pillRadius + Layout::strokeInset, 1);
}

// SettingsSectionList

SettingsSectionList::Row::Row(SettingsWalk::Section section, std::function<void()> pressed)
    : Glib::ObjectBase("LumvaneSettingsSectionRow"), AccessibleRole(GTK_ACCESSIBLE_ROLE_RADIO), section(section),
      pressed_(std::move(pressed)) {
    // Presses then land on the list itself, whose gesture finds the section from the pointer's
    // height.
    set_can_target(false);
    speakLabel(*this, std::string(title(section)));
}

bool SettingsSectionList::Row::performPress() {
    pressed_();
    return true;
}

SettingsSectionList::SettingsSectionList()
    : Glib::ObjectBase("LumvaneSettingsSectionList"), AccessibleRole(GTK_ACCESSIBLE_ROLE_RADIO_GROUP) {
    ring = [this] { return layout().pill(section_, get_width()); };
    clicked = [this](Point point) { pick(point); };
    for (const auto section : SettingsWalk::allSections) {
        rows_.push_back(std::make_unique<Row>(section, [this, section] { report(section); }));
        rows_.back()->set_parent(*this);
    }
    speakLabel(*this, "Settings sections");
    speakDescription(*this, title(section_));
    // Until a section is first shown only the first row says it is the chosen one.
    speakChecked(*rows_.front(), true);
}

// GTK expects a widget to release its children before it goes. This undoes the constructor's
// set_parent calls while rows_ still owns the rows.
SettingsSectionList::~SettingsSectionList() {
    for (auto& row : rows_)
        row->unparent();
}

// Does not call `choose`, so an owner can call this from its `choose` handler without starting a
// loop.
void SettingsSectionList::show(SettingsWalk::Section section) {
    section_ = section;
    queue_draw();
    speakDescription(*this, title(section));
    // Going over all the rows also clears the earlier choice, so one row alone stays checked.
    for (auto& row : rows_)
        speakChecked(*row, row->section == section);
}

void SettingsSectionList::pick(Point point) {
    // Only the height counts, so a press beside a title picks its section too; where the layout
    // finds no section, nothing is reported.
    if (const auto section = layout().sectionAt(point.y))
        report(*section);
}

void SettingsSectionList::report(SettingsWalk::Section section) {
    if (choose)
        choose(section);
}

Size SettingsSectionList::fitting() const { return layout().sectionListSize(); }

void SettingsSectionList::size_allocate_vfunc(int width, int, int) {
    const auto layout = this->layout();
    // rows_ was filled in the order of allSections, so one index serves for the row, its section
    // and its rectangle. Cutting the rectangles to whole pixels does not move the visible titles,
    // which snapshot_vfunc places itself.
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        const Rect row = layout.sectionRow(index, width);
        rows_[index]->size_allocate(Gtk::Allocation(static_cast<int>(row.x), static_cast<int>(row.y),
                                                    static_cast<int>(row.width), static_cast<int>(row.height)),
                                    -1);
    }
}

void SettingsSectionList::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const auto layout = this->layout();
    // Drawn before the titles so that it lies under them. The inset makes up for the border
    // drawChosen adds outside its shape: a pill from 8 to 108, inset by half a point, is outlined
    // from 8 to 108 again.
    drawChosen(snapshot, layout.pill(section_, get_width()).insetBy(Layout::strokeInset));
    for (std::size_t index = 0; index < SettingsWalk::allSections.size(); ++index) {
        const auto words = text(std::string(title(SettingsWalk::allSections[index])), textPoints);
        const Rect row = layout.sectionRow(index, get_width());
        // Centres the title in its row: a text 17 high in a row 28 high starts 5.5 below the row's
        // top.
        drawText(snapshot, words, {layout.sectionTitleX(), row.y + (row.height - extent(words).height) * 0.5},
                 Surfaces::label(0));
    }
    // Comes last so that what the base draws lies above the control's own drawing; the other
    // controls keep this order.
    LocalKeyboardView::snapshot_vfunc(snapshot);
}

// SettingsSizeStepper

SettingsSizeStepper::SettingsSizeStepper()
    : Glib::ObjectBase("LumvaneSettingsSizeStepper"), AccessibleRole(GTK_ACCESSIBLE_ROLE_SPIN_BUTTON) {
    clicked = [this](Point point) {
        // The layout is asked once, with the value shown at the press, and an empty answer reports
        // nothing.
        for (const TerminalTextSize size : layout().stepperReports(point, value_, get_width()))
            report(size);
    };
    speakLabel(*this, "Text size");
    speakRange(*this, TerminalTextSize::smallest, TerminalTextSize::largest);
    // show calls the virtual speakValue, so it belongs in this constructor and not in the base's,
    // where the override could not be reached yet.
    show(TerminalTextSize());
}

void SettingsSizeStepper::speakValue() { speakNow(*this, value_.points(), Layout::sizeText(value_)); }

Size SettingsSizeStepper::fitting() const { return layout().stepperSize(); }

void SettingsSizeStepper::drawWellWithGlyph(const Glib::RefPtr<Gtk::Snapshot>& snapshot, Rect well, const char* glyph,
                                            bool live) {
    drawWell(snapshot, well, live);
    drawCentred(snapshot, text(glyph, glyphPoints), well, Surfaces::label(live ? 0 : 2));
}

void SettingsSizeStepper::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const auto layout = this->layout();
    // When the value cannot shrink, the minus well loses its fill and its sign turns fainter; the
    // plus well does the same at the other end.
    drawWellWithGlyph(snapshot, layout.minusWell(), "\u2212", value_.canShrink());
    drawWellWithGlyph(snapshot, layout.plusWell(get_width()), "+", value_.canGrow());
    drawCentred(snapshot, text(Layout::sizeText(value_), textPoints, true), bounds(), Surfaces::label(0));
    LocalKeyboardView::snapshot_vfunc(snapshot);
}

// SettingsScaleControl

SettingsScaleControl::SettingsScaleControl()
    : Glib::ObjectBase("LumvaneSettingsScaleControl"), AccessibleRole(GTK_ACCESSIBLE_ROLE_SPIN_BUTTON) {
    clicked = [this](Point point) {
        // Uses the same bounds as the scaleCell calls in snapshot_vfunc, which keeps the pressed
        // cell and the drawn one together.
        if (const auto scale = Layout::scaleAt(point, bounds()))
            report(*scale);
    };
    speakLabel(*this, "Interface scale");
    // The spoken range is the first and the last step, so the steps must stay in rising order.
    speakRange(*this, InterfaceScale::steps.front(), InterfaceScale::steps.back());
    show(InterfaceScale{});
}

void SettingsScaleControl::speakValue() { speakNow(*this, value_.percent, value_.label()); }

Size SettingsScaleControl::fitting() const { return {0, layout().controlHeight()}; }

void SettingsScaleControl::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const auto layout = this->layout();
    drawWell(snapshot, bounds().insetBy(Layout::margin), true);
    for (std::size_t index = 0; index < InterfaceScale::steps.size(); ++index) {
        const InterfaceScale step{InterfaceScale::steps[index]};
        const Rect cell = Layout::scaleCell(index, bounds());
        // A value that equals none of the steps lights no cell.
        const bool chosen = step == value_;
        if (chosen)
            drawChosen(snapshot, layout.chosenCell(cell));
        drawCentred(snapshot, text(step.label(), textPoints, true), cell, Surfaces::label(chosen ? 0 : 1));
    }
    LocalKeyboardView::snapshot_vfunc(snapshot);
}

// SettingsPressStop

SettingsPressStop::SettingsPressStop() {
    // Matches the initial available_ of false. setAvailable returns early when nothing changes, so
    // a first setAvailable(false) would not put these right.
    set_focusable(false);
    clicked = [this](Point) {
        if (available_)
            act();
    };
    speakDisabled(*this, true);
}

void SettingsPressStop::setAvailable(bool available) {
    if (available == available_)
        return;
    // Stored before availabilityChanged runs, because the overrides read it through available().
    available_ = available;
    set_focusable(available);
    speakDisabled(*this, !available);
    availabilityChanged();
}

bool SettingsPressStop::performPress() {
    if (available_)
        act();
    return available_;
}

// SettingsButton

SettingsButton::SettingsButton(std::string title)
    : Glib::ObjectBase("LumvaneSettingsButton"), AccessibleRole(GTK_ACCESSIBLE_ROLE_BUTTON), title_(std::move(title)) {
    speakLabel(*this, title_);
}

void SettingsButton::act() {
    if (press)
        press();
}

void SettingsButton::availabilityChanged() { queue_draw(); }

// The measured width already includes the interface scale, as text shapes the title at scaled
// points.
Size SettingsButton::fitting() const { return layout().buttonSize(extent(text(title_, textPoints)).width); }

void SettingsButton::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const Rect inner = bounds().insetBy(Layout::margin);
    drawWell(snapshot, inner, available());
    drawCentred(snapshot, text(title_, textPoints), inner, Surfaces::label(available() ? 0 : 2));
    LocalKeyboardView::snapshot_vfunc(snapshot);
}

// SettingsSwitch

SettingsSwitch::SettingsSwitch(const std::string& label)
    : Glib::ObjectBase("LumvaneSettingsSwitch"), AccessibleRole(GTK_ACCESSIBLE_ROLE_SWITCH) {
    // The system switch takes its own clicks; a press in the margin does nothing.
    clicked = nullptr;
    // The stop holds the keyboard and speaks for the switch; the system switch only shows it and
    // takes its clicks.
    control_.set_focusable(false);
    control_.set_focus_on_click(false);
    control_.set_sensitive(false);
    // Without this, assistive tools would find two switches, the stop and the system one inside
    // it.
    gtk_accessible_update_state(accessible(control_), GTK_ACCESSIBLE_STATE_HIDDEN, TRUE, -1);
    control_.set_parent(*this);
    toggle_ = control_.property_active().signal_changed().connect([this] { toggled(); });
    // Needed on palette changes too, since the faint strength is taken from a label colour.
    DisplaySettings::shared().paint(*this, [](SettingsSwitch& view) { view.paintStrength(); });
    speakLabel(*this, label);
    speakChecked(*this, false);
}

SettingsSwitch::~SettingsSwitch() {
    // Disconnected first, so that nothing the switch does while it is taken down can reach
    // toggled.
    toggle_.disconnect();
    control_.unparent();
}

void SettingsSwitch::show(bool on) {
    // Must come before set_active, which runs toggled at once. Going from off to on, toggled then
    // finds both states on and stays silent; in the other order it would report the owner's own
    // value as a request.
    isOn_ = on;
    control_.set_active(on);
    speakChecked(*this, on);
}

void SettingsSwitch::availabilityChanged() {
    control_.set_sensitive(available());
    paintStrength();
}

void SettingsSwitch::act() {
    // Leaves the switch as it is; it moves when the owner calls show.
    if (change)
        change(!isOn_);
}

void SettingsSwitch::toggled() {
    // Only a state away from the shown one is the user's; the switch also tells of the owner's
    // state being put back, at times only after the handler that put it back has returned.
    if (control_.get_active() == isOn_)
        return;
    // isOn_ still holds the old state here. The owner has to call show whether it accepts or
    // refuses: until then the switch stays flipped, and a second click brings it back to isOn_ and
    // reports nothing.
    if (change)
        change(control_.get_active());
}

// Borrows the alpha of the faint label colour as opacity, so an unavailable switch fades like
// unavailable text.
void SettingsSwitch::paintStrength() { control_.set_opacity(available() ? 1.0 : Surfaces::label(2).get_alpha()); }

Size SettingsSwitch::natural() const {
    int minimum = 0, width = 0, height = 0, baseline = 0;
    control_.measure(Gtk::Orientation::HORIZONTAL, -1, minimum, width, baseline, baseline);
    // The height is asked for at the width just found. The minimum and the baselines are not used,
    // so both calls share variables for them.
    control_.measure(Gtk::Orientation::VERTICAL, width, minimum, height, baseline, baseline);
    return {static_cast<double>(width), static_cast<double>(height)};
}

Size SettingsSwitch::fitting() const { return layout().switchSize(natural()); }

void SettingsSwitch::size_allocate_vfunc(int, int, int) {
    // The switch keeps its natural size and is drawn grown or shrunk to the scaled one, so it looks
    // the same at every interface size, only larger or smaller.
    const Size size = natural();
    // Both lengths are divisors below.
    if (size.width <= 0 || size.height <= 0)
        return;
    const auto layout = this->layout();
    const graphene_point_t corner = GRAPHENE_POINT_INIT(static_cast<float>(Layout::margin),
                                                        static_cast<float>(Layout::margin));
    GskTransform* transform = gsk_transform_translate(nullptr, &corner);
    // The scale is added after the move, so it acts on the switch alone and the margin keeps its
    // length. If 44 is scaled to 66, the factor is 66 / 44 = 1.5. Each gsk call takes over the
    // transform it is given.
    transform = gsk_transform_scale(transform, static_cast<float>(layout.scaled(size.width) / size.width),
                                    static_cast<float>(layout.scaled(size.height) / size.height));
    // Takes over the transform, so it is not released here. GTK maps the pointer through it as
    // well, and clicks match the drawn size.
    gtk_widget_allocate(GTK_WIDGET(control_.gobj()), static_cast<int>(size.width), static_cast<int>(size.height), -1,
                        transform);
}

void SettingsSwitch::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    // Draws the child through the transform it was allocated with.
    snapshot_child(control_, snapshot);
    LocalKeyboardView::snapshot_vfunc(snapshot);
}

// Half the height gives the ring fully round ends, as on the switch: a shape 26 high gets a radius
// of 13.
double SettingsSwitch::ringCorner(const Rect& shape) const { return shape.height / 2; }

} // namespace lumvane
