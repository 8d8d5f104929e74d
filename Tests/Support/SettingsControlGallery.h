#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/SettingsControls.h"

namespace lumvane::testing {

// One of each settings control in a column, each at its own size, with a small owner that applies
// what they report as the settings window would: it shows the section, size and scale asked for,
// acts on presses and shows a switch's new state, or puts the old one back when it refuses.
// Every report is logged as words ("section updates", "size 12", "scale 125", "reset", "switch on").
struct SettingsControlGallery {
    Gtk::Box column{Gtk::Orientation::VERTICAL, 6};
    SettingsSectionList list;
    SettingsSizeStepper stepper;
    SettingsScaleControl scale;
    SettingsButton button{"Reset appearance"};
    SettingsSwitch toggle{"Banners for waiting sessions"};
    std::vector<std::string> reports;
    bool refuseSwitch = false;

    explicit SettingsControlGallery(double scaleWidth = 308) {
        for (Gtk::Widget* control : std::initializer_list<Gtk::Widget*>{&list, &stepper, &scale, &button, &toggle}) {
            control->set_halign(Gtk::Align::START);
            column.append(*control);
        }
        scale.set_size_request(static_cast<int>(scaleWidth), -1);
        column.set_margin(12);
        list.choose = [this](SettingsWalk::Section section) {
            reports.push_back("section " + std::string(title(section)));
            list.show(section);
        };
        stepper.change = [this](TerminalTextSize size) {
            reports.push_back("size " + std::to_string(size.points()));
            stepper.show(size);
        };
        scale.change = [this](InterfaceScale step) {
            reports.push_back("scale " + std::to_string(step.percent));
            scale.show(step);
        };
        button.press = [this] { reports.push_back("reset"); };
        toggle.change = [this](bool on) {
            reports.push_back(on ? "switch on" : "switch off");
            toggle.show(refuseSwitch ? toggle.isOn() : on);
        };
    }

    std::vector<std::string> takeReports() { return std::exchange(reports, {}); }
};

} // namespace lumvane::testing
