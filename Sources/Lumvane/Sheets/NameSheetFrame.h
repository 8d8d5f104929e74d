#pragma once

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include "Lumvane/Sheets/NameFieldClip.h"
#include "Lumvane/Sheets/SheetGround.h"
#include "Lumvane/Sheets/SheetHost.h"
#include "Lumvane/Shell/ChordBadge.h"

namespace lumvane {

// The frame every naming sheet shares: on the palette's ground, a header of the name field over a
// note, a hairline, and a foot that names the key ("Save" beside a Return badge). Return answers
// the field's text exactly as typed (empty text too); Escape answers nothing. Lengths are taken at
// the interface size of the moment it is built; only the width and height follow the covered
// window when shown. Main thread only.
class NameSheetFrame {
public:
    // Lengths at 100 %.
    static constexpr double baseWidth = 420;
    static constexpr double footHeight = 40;

    NameSheetFrame(Gtk::Entry& field, const std::string& placeholder, const std::string& note);
    NameSheetFrame(const NameSheetFrame&) = delete;
    NameSheetFrame& operator=(const NameSheetFrame&) = delete;

    // Sizes the sheet for `over`, begins it there and gives the field the keyboard with all of its
    // text selected, so that typing replaces it. `ended` runs once, on a later turn, also when the
    // frame is gone by then.
    void show(Gtk::Window& over, SheetHost::Ended ended);
    void end();

    // Set by Return in the same step that ends the sheet.
    const std::optional<std::string>& answer() const { return answer_; }
    SheetHost& host() { return host_; }
    Gtk::Box& content() { return root_; }
    Gtk::Entry& field() { return field_; }

private:
    void build(const std::string& note);
    void watchKeys();

    Gtk::Entry& field_;
    SheetGround root_;
    Gtk::Box header_;
    NameFieldClip clip_;
    Gtk::Label note_;
    Gtk::Separator hairline_;
    Gtk::Box foot_;
    Gtk::Label save_;
    ChordBadge returnKey_;
    std::optional<std::string> answer_;
    SheetHost host_; // goes first, taking its window and the views with it
};

} // namespace lumvane
