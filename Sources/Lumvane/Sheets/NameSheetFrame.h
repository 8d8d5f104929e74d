#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include "Lumvane/Sheets/NameFieldClip.h"
#include "Lumvane/Sheets/SheetGround.h"
#include "Lumvane/Sheets/SheetHost.h"
#include "Lumvane/Shell/ChordBadge.h"

namespace lumvane {

// The frame every naming sheet shares: on the palette's ground, a header (the name field over a
// note, or the sheet's own), any bands of the sheet under hairlines of their own, a hairline, and a
// foot that names the key ("Save" beside a Return badge). Return answers the field's text exactly
// as typed (empty text too) unless the sheet gives it a meaning of its own; Escape answers nothing.
// Lengths are taken at the interface size of the moment it is built; only the width and height
// follow the covered window when shown. Main thread only.
class NameSheetFrame {
public:
    // Lengths at 100 %.
    static constexpr double baseWidth = 420;
    static constexpr double footHeight = 40;
    static constexpr double sideInset = 20;

    // The standard header: the field in its clip over the note.
    NameSheetFrame(Gtk::Entry& field, const std::string& placeholder, const std::string& note);
    // A header of the sheet's own, which holds the field's clip.
    NameSheetFrame(Gtk::Entry& field, Gtk::Widget& header);
    NameSheetFrame(const NameSheetFrame&) = delete;
    NameSheetFrame& operator=(const NameSheetFrame&) = delete;

    // The standard header's note; nothing with a header of the sheet's own.
    void setNote(const std::string& note);
    // A band between the header (or the band before) and the foot, under a hairline of its own.
    void addBand(Gtk::Widget& band);
    // Stands before "Save" in the foot and takes the room left there.
    void leadFoot(Gtk::Widget& view);
    // Return's own meaning; without one Return answers the field's text and ends the sheet.
    std::function<void()> onReturn;
    // Keys a sheet walks its rows with, seen before the field's own; true when one was taken.
    void takeKeys(std::function<bool(guint keyval, Gdk::ModifierType modifiers)> keys);
    // Runs whenever the caret or the selection in the field moves: typing, a click, an arrow.
    void watchCaret(std::function<void()> moved);
    // The rows' walk a key asks for: -1 for Up and Shift+Tab, +1 for Down and Tab, 0 for any other
    // key, and for every key with Control, Alt or Super held or Shift with an arrow.
    static int walkOf(guint keyval, Gdk::ModifierType modifiers);
    // Whether Control, Alt, Super or Meta is held.
    static bool commanding(Gdk::ModifierType modifiers);

    // Sizes the sheet for `over`, begins it there and gives the field the keyboard with all of its
    // text selected, so that typing replaces it. `ended` runs once, on a later turn, also when the
    // frame is gone by then.
    void show(Gtk::Window& over, SheetHost::Ended ended);
    // The sheet's height held to its content's at its width, when they differ by more than half a
    // point.
    void fit();
    void end();

    // Set by Return in the same step that ends the sheet.
    const std::optional<std::string>& answer() const { return answer_; }
    SheetHost& host() { return host_; }
    Gtk::Box& content() { return root_; }
    Gtk::Entry& field() { return field_; }

private:
    // The field in its clip over a note.
    struct StandardHeader {
        StandardHeader(Gtk::Entry& field, const std::string& placeholder, const std::string& note);
        Gtk::Box box;
        NameFieldClip clip;
        Gtk::Label note;
    };

    void build(Gtk::Widget& header);
    void watchKeys();
    // The content's natural height at `width`.
    double fittingHeight(double width);

    Gtk::Entry& field_;
    SheetGround root_;
    std::unique_ptr<StandardHeader> standard_;
    std::vector<std::unique_ptr<Gtk::Separator>> bandRules_;
    Gtk::Widget* lastSection_ = nullptr; // the header, or the last band
    Gtk::Separator hairline_;
    Gtk::Box foot_;
    Gtk::Label save_;
    ChordBadge returnKey_;
    std::optional<std::string> answer_;
    SheetHost host_; // goes first, taking its window and the views with it
};

} // namespace lumvane
