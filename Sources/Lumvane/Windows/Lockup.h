#pragma once

#include <string>

#include <gtkmm/widget.h>

namespace lumvane {

// The product's lockup: its artwork at its design size, or the product name as text when the
// artwork is missing (which is logged).
struct Lockup {
    Lockup() = delete;

    static constexpr double widthAt100 = 134.3;
    static constexpr double heightAt100 = 32.2;

    // A new managed view.
    static Gtk::Widget* make(const std::string& name);
};

} // namespace lumvane
