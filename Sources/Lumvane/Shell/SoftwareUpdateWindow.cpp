#include "Lumvane/Shell/SoftwareUpdateWindow.h"

#include <gtkmm/eventcontrollerkey.h>

namespace lumvane {

namespace {

constexpr int margin = 18;
constexpr int spacing = 12;
constexpr int notesWidth = 420;
constexpr int notesHeight = 160;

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
    signal_close_request().connect(
        [this] {
            answerLater();
            return false;
        },
        false);
    auto keys = Gtk::EventControllerKey::create();
    keys->signal_key_pressed().connect(
        [this](guint key, guint, Gdk::ModifierType modifiers) {
            const auto held = modifiers & (Gdk::ModifierType::CONTROL_MASK | Gdk::ModifierType::SHIFT_MASK |
                                           Gdk::ModifierType::ALT_MASK | Gdk::ModifierType::SUPER_MASK);
            if (key != GDK_KEY_Escape || held != Gdk::ModifierType()) return false;
            answerLater();
            return true;
        },
        false);
    add_controller(keys);
}

void SoftwareUpdateWindow::layOut() {
    content_.set_margin(margin);
    content_.set_spacing(spacing);
    heading_.set_xalign(0);
    heading_.set_wrap(true);
    heading_.add_css_class("title-3");
    notes_.set_editable(false);
    notes_.set_cursor_visible(false);
    notes_.set_wrap_mode(Gtk::WrapMode::WORD_CHAR);
    notes_.set_focusable(false);
    notesScroll_.set_child(notes_);
    notesScroll_.set_size_request(notesWidth, notesHeight);
    notesScroll_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    progress_.set_size_request(notesWidth, -1);
    buttons_.set_spacing(spacing / 2);
    buttons_.set_halign(Gtk::Align::END);
    install_.add_css_class("suggested-action");
    buttons_.append(later_);
    buttons_.append(install_);
    for (Gtk::Widget* child : std::initializer_list<Gtk::Widget*>{&heading_, &notesScroll_, &progress_, &buttons_})
        content_.append(*child);
    set_child(content_);
}

void SoftwareUpdateWindow::answerLater() {
    set_visible(false);
    if (onLater) onLater();
}

void SoftwareUpdateWindow::shows(const std::string& heading, bool notes, bool progress, bool install,
                                 const char* dismiss) {
    heading_.set_text(heading);
    notesScroll_.set_visible(notes);
    progress_.set_visible(progress);
    install_.set_visible(install);
    later_.set_label(dismiss);
    later_.set_visible(dismiss[0] != '\0');
    set_default_widget(install ? install_ : later_);
    (install ? install_ : later_).grab_focus();
}

void SoftwareUpdateWindow::showChecking() {
    shows("Checking for updates…", false, true, false, "Cancel");
    progress_.pulse();
}

void SoftwareUpdateWindow::showOffer(const std::string& shortVersion, const std::string& notes) {
    notes_.get_buffer()->set_text(notes);
    shows(offerText(shortVersion), true, false, true, "Later");
}

void SoftwareUpdateWindow::showProgress(std::optional<double> fraction) {
    shows(fraction ? "Downloading the update…" : "Checking the update…", false, true, false, "");
    if (fraction) progress_.set_fraction(*fraction);
    else progress_.pulse();
}

void SoftwareUpdateWindow::showUpToDate() { shows(upToDateText, false, false, false, "OK"); }

void SoftwareUpdateWindow::showFailure(const std::string& text) { shows(text, false, false, false, "OK"); }

std::string SoftwareUpdateWindow::notes() const {
    const auto buffer = const_cast<Gtk::TextView&>(notes_).get_buffer();
    return buffer->get_text();
}

} // namespace lumvane
