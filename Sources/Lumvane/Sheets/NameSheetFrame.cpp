#include "Lumvane/Sheets/NameSheetFrame.h"

#include <cmath>

#include <gtkmm/eventcontrollerkey.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sheets/SheetFoot.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

namespace {

double scaled(double length) { return InterfaceSize::shared().scale().scaled(length); }
int whole(double length) { return static_cast<int>(std::lround(length)); }

// Lengths at 100 %.
constexpr double sideInset = 20;
constexpr double clipTop = 16;
constexpr double clipLeadingOverhang = 2; // fixed: the field's caret stands where the note's text starts
constexpr double noteTop = 4;
constexpr double headerBottom = 16;
constexpr double noteText = 13;

} // namespace

NameSheetFrame::NameSheetFrame(Gtk::Entry& field, const std::string& placeholder, const std::string& note)
    : field_(field), header_(Gtk::Orientation::VERTICAL), clip_(field, placeholder),
      returnKey_("↩", &SurfacePalette::paletteBadgeFill) {
    build(note);
    watchKeys();
    host_.setContent(root_);
}

void NameSheetFrame::build(const std::string& note) {
    clip_.set_margin_top(whole(scaled(clipTop)));
    clip_.set_margin_start(whole(scaled(sideInset) - clipLeadingOverhang));
    clip_.set_margin_end(whole(scaled(sideInset)));
    Surfaces::font(note_, scaled(noteText));
    Surfaces::ink(note_, Surfaces::label(1));
    note_.set_text(note);
    note_.set_xalign(0);
    note_.set_wrap(true);
    note_.set_margin_top(whole(scaled(noteTop)));
    note_.set_margin_start(whole(scaled(sideInset)));
    note_.set_margin_end(whole(scaled(sideInset)));
    note_.set_margin_bottom(whole(scaled(headerBottom)));
    header_.append(clip_);
    header_.append(note_);

    SheetFoot::build(foot_, save_, returnKey_, "Save");

    root_.append(header_);
    root_.append(hairline_);
    root_.append(foot_);
}

void NameSheetFrame::watchKeys() {
    field_.signal_activate().connect([this] {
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

void NameSheetFrame::show(Gtk::Window& over, SheetHost::Ended ended) {
    const double width = InterfaceSize::shared().scale().width(baseWidth, over.get_width());
    int minimum = 0, natural = 0, ignored = 0;
    root_.measure(Gtk::Orientation::VERTICAL, static_cast<int>(std::ceil(width)), minimum, natural, ignored, ignored);
    host_.resize({width, static_cast<double>(natural)});
    host_.begin(over, std::move(ended));
    field_.grab_focus();
    field_.select_region(0, -1);
}

void NameSheetFrame::end() { host_.end(); }

} // namespace lumvane
