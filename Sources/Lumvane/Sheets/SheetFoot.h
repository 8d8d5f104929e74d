#pragma once

#include <string>

#include <gtkmm/box.h>
#include <gtkmm/label.h>

namespace lumvane {

// The foot the sheets share, which only names a key: the word, then the key's badge at the trailing
// edge, 40 points high at 100 %. Neither view is a control.
struct SheetFoot {
    SheetFoot() = delete;

    static constexpr double height = 40;

    // Lays the word and the badge out in `foot`, at the interface size of the moment.
    static void build(Gtk::Box& foot, Gtk::Label& word, Gtk::Widget& key, const std::string& text);
};

} // namespace lumvane
