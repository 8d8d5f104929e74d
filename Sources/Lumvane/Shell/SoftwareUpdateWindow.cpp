/*
 * Shows each stage of an update in one window that is laid out once and then reused. The public
 * show methods go through shows(), which sets the heading, the visible parts and the buttons
 * together, so nothing of the previous stage remains. The dismiss button, Escape and closing all
 * end in answerLater(), which hides the window and reports to the owner through onLater. Text
 * sizes are set by scale() and have to be applied again where a label or the notes are replaced.
 */
#include "Lumvane/Shell/SoftwareUpdateWindow.h"

#include <gtkmm/eventcontrollerkey.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

namespace {

// Lengths and text sizes at 100 %.
constexpr double margin = 18;
constexpr double spacing = 12;
constexpr double notesWidth = 420;
constexpr double notesHeight = 160;
constexpr double headingSize = 17;
constexpr double textSize = 13;

// A button without a text label as its child is passed over, as later_ is until shows() gives it a
// label.
void fontOf(Gtk::Button& button, double size) {
    if (auto* label = dynamic_cast<Gtk::Label*>(button.get_child())) Surfaces::font(*label, whole(scaled(size)));
}

} // namespace

SoftwareUpdateWindow::SoftwareUpdateWindow() {
    set_title(title);
    set_resizable(false);
    set_hide_on_close(true);
    layOut();
    install_.signal_clicked().connect([this] {
        if (onInstall) onInstall();
    });
    later_.signal_clicked().connect([this] { answerLater(); });
    // Connected ahead of the default handler, and false lets that handler go on to hide the
    // window, as set_hide_on_close asks.
    signal_close_request().connect(
        [this] {
            answerLater();
            return false;
        },
        false);
    auto keys = Gtk::EventControllerKey::create();
    keys->signal_key_pressed().connect(
        [this](guint key, guint, Gdk::ModifierType modifiers) {
            // Only these four modifiers count, so Escape still works with Caps Lock or Num Lock
            // on, while Ctrl+Escape is left to others.
            const auto held = modifiers & (Gdk::ModifierType::CONTROL_MASK | Gdk::ModifierType::SHIFT_MASK |
                                           Gdk::ModifierType::ALT_MASK | Gdk::ModifierType::SUPER_MASK);
            if (key != GDK_KEY_Escape || held != Gdk::ModifierType()) return false;
            answerLater();
            return true;
        },
        false);
    add_controller(keys);
    InterfaceSize::shared().paint(*this, [](SoftwareUpdateWindow& window) { window.scale(); });
}

void SoftwareUpdateWindow::scale() {
    content_.set_margin(whole(scaled(margin)));
    content_.set_spacing(whole(scaled(spacing)));
    // Half the spacing of the rows: 6 between the buttons at 100 %, against 12 between the rows.
    buttons_.set_spacing(whole(scaled(spacing / 2)));
    notesScroll_.set_size_request(whole(scaled(notesWidth)), whole(scaled(notesHeight)));
    progress_.set_size_request(whole(scaled(notesWidth)), -1);
    Surfaces::font(heading_, whole(scaled(headingSize)), Pango::Weight::BOLD);
    Surfaces::font(reason_, whole(scaled(textSize)));
    const auto buffer = notes_.get_buffer();
    // The tag is looked up first because scale() can run more than once and a tag table takes a
    // name only once.
    auto tag = buffer->get_tag_table()->lookup("text");
    if (!tag) tag = buffer->create_tag("text");
    tag->property_font_desc() = Surfaces::systemFont(whole(scaled(textSize)));
    buffer->apply_tag(tag, buffer->begin(), buffer->end());
    fontOf(later_, textSize);
    fontOf(install_, textSize);
    queue_resize();
}

void SoftwareUpdateWindow::layOut() {
    for (Gtk::Label* label : {&heading_, &reason_}) {
        label->set_xalign(0);
        label->set_wrap(true);
    }
    // Caps the natural width, so a long reason wraps instead of widening the window.
    reason_.set_max_width_chars(60);
    notes_.set_editable(false);
    notes_.set_cursor_visible(false);
    notes_.set_wrap_mode(Gtk::WrapMode::WORD_CHAR);
    // Keeps the keyboard focus on the buttons; the notes are only for reading.
    notes_.set_focusable(false);
    notesScroll_.set_child(notes_);
    notesScroll_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    buttons_.set_halign(Gtk::Align::END);
    install_.add_css_class("suggested-action");
    buttons_.append(later_);
    buttons_.append(install_);
    // The order here is the order from top to bottom. Hidden children take no room, so each stage
    // closes up around what it shows.
    for (Gtk::Widget* child : std::initializer_list<Gtk::Widget*>{&heading_, &reason_, &notesScroll_, &progress_, &buttons_})
        content_.append(*child);
    set_child(content_);
}

// Also reached when the button reads "OK" or "Cancel", so onLater must cope with a call when no
// session is under way, as SoftwareUpdater::later() does.
void SoftwareUpdateWindow::answerLater() {
    set_visible(false);
    if (onLater) onLater();
}

void SoftwareUpdateWindow::shows(const std::string& heading, bool notes, bool progress, bool install,
                                 const char* dismiss) {
    heading_.set_text(heading);
    // Hidden for each stage; showFailure() turns it on again after this call, and reason() relies
    // on that to answer empty otherwise.
    reason_.set_visible(false);
    notesScroll_.set_visible(notes);
    progress_.set_visible(progress);
    install_.set_visible(install);
    later_.set_label(dismiss);
    // The first set_label creates the label inside the button, which scale() could not reach
    // before, so its font is set here.
    fontOf(later_, textSize);
    // An empty text means no dismiss button. During the download Escape and closing the window
    // still reach answerLater().
    later_.set_visible(dismiss[0] != '\0');
    set_default_widget(install ? install_ : later_);
    (install ? install_ : later_).grab_focus();
}

void SoftwareUpdateWindow::showChecking() {
    shows("Checking for updates…", false, true, false, "Cancel");
    progress_.pulse();
}

void SoftwareUpdateWindow::showOffer(const std::string& shortVersion, const std::string& notes) {
    const auto buffer = notes_.get_buffer();
    buffer->set_text(notes);
    // set_text drops the tags along with the old text, so the font has to be laid over the new
    // notes.
    if (const auto tag = buffer->get_tag_table()->lookup("text")) buffer->apply_tag(tag, buffer->begin(), buffer->end());
    shows(offerText(shortVersion), true, false, true, "Later");
}

// A fraction of 0.25 fills a quarter of the bar under the downloading heading; no fraction
// switches to the checking heading.
void SoftwareUpdateWindow::showProgress(std::optional<double> fraction) {
    shows(fraction ? "Downloading the update…" : "Checking the update…", false, true, false, "");
    if (fraction) progress_.set_fraction(*fraction);
    else progress_.pulse();
}

void SoftwareUpdateWindow::showUpToDate() { shows(upToDateText, false, false, false, "OK"); }

void SoftwareUpdateWindow::showFailure(const std::string& text, const std::string& reason) {
    shows(text, false, false, false, "OK");
    reason_.set_text(reason);
    reason_.set_visible(true);
}

std::string SoftwareUpdateWindow::notes() const {
    const auto buffer = const_cast<Gtk::TextView&>(notes_).get_buffer();
    return buffer->get_text();
}

} // namespace lumvane
