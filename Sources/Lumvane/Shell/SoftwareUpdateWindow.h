#pragma once

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

namespace lumvane {

// The updater's own window, "Software Update": the offer with its notes, the progress of the
// download and checks, and the answers of a check a person asked for. Reports what the person
// chose; Escape and closing the window are "Later".
class SoftwareUpdateWindow : public Gtk::Window {
public:
    SoftwareUpdateWindow();

    std::function<void()> onInstall;
    std::function<void()> onLater;

    void showChecking();
    void showOffer(const std::string& shortVersion, const std::string& notes);
    // A fraction of the download; none while the archive is checked and unpacked.
    void showProgress(std::optional<double> fraction);
    void showUpToDate();
    // The failure's heading, with what failed in a line below it.
    void showFailure(const std::string& text, const std::string& reason);

    static constexpr const char* title = "Software Update";
    static std::string offerText(const std::string& shortVersion) { return "Lumvane " + shortVersion + " is available"; }
    static constexpr const char* upToDateText = "Lumvane is up to date.";
    static constexpr const char* installFailedText = "The update could not be installed.";
    static constexpr const char* checkFailedText = "Lumvane could not check for updates.";

    // What the window shows now, for its owner's tests.
    std::string heading() const { return heading_.get_text(); }
    // What failed; empty unless a failure is shown.
    std::string reason() const { return reason_.get_visible() ? std::string(reason_.get_text()) : std::string(); }
    std::string notes() const;
    bool offersInstall() const { return install_.get_visible(); }
    bool showsProgress() const { return progress_.get_visible(); }

private:
    void layOut();
    // Texts and lengths at the interface size.
    void scale();
    void answerLater();
    void shows(const std::string& heading, bool notes, bool progress, bool install, const char* dismiss);

    Gtk::Box content_{Gtk::Orientation::VERTICAL};
    Gtk::Label heading_;
    Gtk::Label reason_;
    Gtk::ScrolledWindow notesScroll_;
    Gtk::TextView notes_;
    Gtk::ProgressBar progress_;
    Gtk::Box buttons_{Gtk::Orientation::HORIZONTAL};
    Gtk::Button later_;
    Gtk::Button install_{"Install and Relaunch"};
};

} // namespace lumvane
