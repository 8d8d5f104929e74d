/*
 * Builds a naming sheet's body as one stack of sections and ties the field's keys to its ending.
 * Both constructors pass through `build`, which lays header, hairline and foot into `root_` and
 * hands that to the host; bands are slotted in later behind `lastSection_`. `show` measures the
 * stack, begins the host and then hands over the keyboard. Return stores the text in `answer_`
 * before ending, while Escape ends with `answer_` untouched.
 */
#include "Lumvane/Sheets/NameSheetFrame.h"

#include <cmath>

#include <gtkmm/eventcontrollerkey.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sheets/SheetFoot.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

namespace {

// Lengths at 100 %.
constexpr double clipTop = 16;
constexpr double clipLeadingOverhang = 2; // fixed: the field's caret stands where the note's text starts
constexpr double noteTop = 4;
constexpr double headerBottom = 16;
constexpr double noteText = 13;

} // namespace

NameSheetFrame::StandardHeader::StandardHeader(Gtk::Entry& field, const std::string& placeholder,
                                               const std::string& text)
    : box(Gtk::Orientation::VERTICAL), clip(field, placeholder) {
    clip.set_margin_top(whole(scaled(clipTop)));
    // The overhang comes off after scaling, so it stays 2 at any interface size: at 100 % the clip
    // starts at 20 - 2 = 18 and the note at 20.
    clip.set_margin_start(whole(scaled(sideInset) - clipLeadingOverhang));
    clip.set_margin_end(whole(scaled(sideInset)));
    Surfaces::font(note, scaled(noteText));
    Surfaces::ink(note, Surfaces::label(1));
    note.set_text(text);
    note.set_xalign(0);
    note.set_wrap(true);
    note.set_margin_top(whole(scaled(noteTop)));
    note.set_margin_start(whole(scaled(sideInset)));
    note.set_margin_end(whole(scaled(sideInset)));
    note.set_margin_bottom(whole(scaled(headerBottom)));
    box.append(clip);
    box.append(note);
}

NameSheetFrame::NameSheetFrame(Gtk::Entry& field, const std::string& placeholder, const std::string& note)
    : field_(field), standard_(std::make_unique<StandardHeader>(field, placeholder, note)),
      returnKey_("↩", &SurfacePalette::paletteBadgeFill) {
    build(standard_->box);
}

// `standard_` stays null here. The header is kept by address for `addBand`, so it must live as
// long as bands may be added.
NameSheetFrame::NameSheetFrame(Gtk::Entry& field, Gtk::Widget& header)
    : field_(field), returnKey_("↩", &SurfacePalette::paletteBadgeFill) {
    build(header);
}

void NameSheetFrame::build(Gtk::Widget& header) {
    SheetFoot::build(foot_, save_, returnKey_, "Save");
    root_.append(header);
    // The first band goes straight after the header, above the hairline that is already in place.
    lastSection_ = &header;
    root_.append(hairline_);
    root_.append(foot_);
    watchKeys();
    host_.setContent(root_);
}

void NameSheetFrame::setNote(const std::string& note) {
    if (standard_)
        standard_->note.set_text(note);
}

// Header, hairline, foot becomes header, rule, A, hairline, foot after one band, and a second band
// B lands with its rule between A and the hairline. The frame owns the rules but not the bands.
// Nothing is resized here; that is left to `show` or `fit`.
void NameSheetFrame::addBand(Gtk::Widget& band) {
    auto& rule = *bandRules_.emplace_back(std::make_unique<Gtk::Separator>());
    root_.insert_child_after(rule, *lastSection_);
    root_.insert_child_after(band, rule);
    lastSection_ = &band;
}

// With "Save" no longer expanding, the view alone takes the spare width.
void NameSheetFrame::leadFoot(Gtk::Widget& view) {
    view.set_hexpand(true);
    save_.set_hexpand(false);
    foot_.prepend(view);
}

void NameSheetFrame::watchKeys() {
    field_.signal_activate().connect([this] {
        // Looked up at each press, so `onReturn` may be set after construction. When it is set,
        // neither the answer nor the ending happens here: the callback must call `end` itself.
        if (onReturn)
            return onReturn();
        answer_ = std::string(field_.get_text());
        end();
    });
    // Before the field's own keys, so that Escape never reaches its editing.
    auto keys = Gtk::EventControllerKey::create();
    keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    keys->signal_key_pressed().connect(
        [this](guint keyval, guint, Gdk::ModifierType) {
            if (keyval != GDK_KEY_Escape)
                return false;
            end();
            return true;
        },
        false);
    field_.add_controller(keys);
}

// Returning true stops the key before the field sees it; false lets it travel on. Each call adds
// one more controller and replaces none.
void NameSheetFrame::takeKeys(std::function<bool(guint keyval, Gdk::ModifierType modifiers)> keys) {
    auto controller = Gtk::EventControllerKey::create();
    controller->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    controller->signal_key_pressed().connect(
        [keys = std::move(keys)](guint keyval, guint, Gdk::ModifierType modifiers) { return keys(keyval, modifiers); },
        false);
    field_.add_controller(controller);
}

// Caret and selection bound are separate properties, so one movement that changes both can run
// `moved` twice.
void NameSheetFrame::watchCaret(std::function<void()> moved) {
    field_.property_cursor_position().signal_changed().connect(moved);
    field_.property_selection_bound().signal_changed().connect(moved);
}

bool NameSheetFrame::commanding(Gdk::ModifierType modifiers) {
    using Modifier = Gdk::ModifierType;
    return (modifiers & (Modifier::CONTROL_MASK | Modifier::ALT_MASK | Modifier::SUPER_MASK | Modifier::META_MASK)) !=
           Modifier{};
}

int NameSheetFrame::walkOf(guint keyval, Gdk::ModifierType modifiers) {
    if (commanding(modifiers))
        return 0;
    const bool shifted = (modifiers & Gdk::ModifierType::SHIFT_MASK) != Gdk::ModifierType{};
    switch (keyval) {
    // Shift+Tab commonly arrives as this key of its own, so Shift isn't asked about; a plain Tab
    // with Shift held is covered below.
    case GDK_KEY_ISO_Left_Tab:
        return -1;
    case GDK_KEY_Tab:
        return shifted ? -1 : 1;
    case GDK_KEY_Up:
        return shifted ? 0 : -1;
    case GDK_KEY_Down:
        return shifted ? 0 : 1;
    default:
        return 0;
    }
}

void NameSheetFrame::show(Gtk::Window& over, SheetHost::Ended ended) {
    const double width = InterfaceSize::shared().scale().width(baseWidth, over.get_width());
    host_.resize({width, fittingHeight(width)});
    host_.begin(over, std::move(ended));
    // A widget can take the focus only inside a window, so this follows `begin`. In the selection,
    // -1 stands for the end of the text.
    field_.grab_focus();
    field_.select_region(0, -1);
}

double NameSheetFrame::fittingHeight(double width) {
    // The size the host asked for last would hold the measure up: it is asked for again at once.
    int requestedWidth = -1, requestedHeight = -1;
    root_.get_size_request(requestedWidth, requestedHeight);
    // A size request acts as a minimum: with 300 still asked for, content 240 high would measure
    // 300 and the sheet could never shrink.
    root_.set_size_request(-1, -1);
    int minimum = 0, natural = 0, ignored = 0;
    root_.measure(Gtk::Orientation::VERTICAL, static_cast<int>(std::ceil(width)), minimum, natural, ignored, ignored);
    root_.set_size_request(requestedWidth, requestedHeight);
    return natural;
}

void NameSheetFrame::fit() {
    const double width = root_.get_width();
    // The width is zero until the first allocation, when there is nothing to fit yet.
    if (width <= 0)
        return;
    const double height = fittingHeight(width);
    // Both heights are whole numbers, so a difference of 1 already resizes and equal heights leave
    // the host alone.
    if (std::abs(height - root_.get_height()) > 0.5)
        host_.resize({width, height});
}

void NameSheetFrame::end() { host_.end(); }

} // namespace lumvane
