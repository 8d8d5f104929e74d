#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include "Lumvane/Sheets/SessionKindRow.h"
#include "Lumvane/Sheets/SheetGround.h"
#include "Lumvane/Sheets/SheetHost.h"
#include "Lumvane/Shell/ChordBadge.h"
#include "LumvaneCore/Sessions/SessionKindChoice.h"

namespace lumvane {

// Asks which program a new session runs: one row per kind under a band with the caller's title
// and the Return key's "Start". The arrows move the highlight without wrapping and Return
// confirms it; a click or the digit key of a kind picks it at once; Escape answers nothing. The
// answer comes on a later turn, and only while the covered window is still there and shown. It
// changes nothing itself; the caller holds the sheet until the answer has come. One sheet serves
// one question. Main thread only.
class SessionKindSheet : public std::enable_shared_from_this<SessionKindSheet> {
public:
    using Answer = std::function<void(std::optional<SessionKind>)>;

    // Lengths at 100 %.
    static constexpr double baseWidth = 420;
    static constexpr double margin = 8;
    static constexpr double bandHeight = 40;

    // What the sheet's keys ask for.
    enum class Command { up, down, start, cancel };

    static std::shared_ptr<SessionKindSheet> make(SessionKind startingAt, std::string bandTitle);
    SessionKindSheet(const SessionKindSheet&) = delete;
    SessionKindSheet& operator=(const SessionKindSheet&) = delete;

    // The content's height at the present interface size: the rows between their margins, the
    // separator (one fixed point) and the band.
    static double height();

    // Sized for `over`, begun there with the keyboard on the sheet. `then` runs exactly once, on a
    // later turn after the sheet ended: with the chosen kind, or none after Escape, when the
    // covered window went or hid, or when the sheet object is gone by then.
    void show(Gtk::Window& over, Answer then);

    const SessionKindChoice& choice() const { return choice_; }
    SheetHost& host() { return host_; }
    Gtk::Widget& content() { return root_; }
    const std::vector<std::unique_ptr<SessionKindRow>>& rows() const { return rows_; }
    const Gtk::Label& bandTitle() const { return title_; }

private:
    // The sheet's content and the one widget that takes its keys.
    class KeyReadingView : public SheetGround {
    public:
        KeyReadingView();

        // Asked first for every press; true when it took the press.
        std::function<bool(guint keycode, Gdk::ModifierType state)> onKey;
        std::function<void(Command)> onCommand;

    private:
        bool pressed(guint keyval, guint keycode, Gdk::ModifierType state);
    };

    SessionKindSheet(SessionKind startingAt, std::string bandTitle);

    void build();
    void buildBand();
    // A digit key with no modifier held picks its kind, by the key's place whatever the layout
    // prints on it.
    bool key(guint keycode, Gdk::ModifierType state);
    void perform(Command command);
    void pressed(SessionKind kind);
    void showChoice();

    SessionKindChoice choice_;
    std::optional<SessionKind> chosen_;
    KeyReadingView root_;
    Gtk::Box stack_;
    std::vector<std::unique_ptr<SessionKindRow>> rows_;
    Gtk::Separator separator_;
    Gtk::Box band_;
    Gtk::Label title_;
    Gtk::Label hint_;
    ChordBadge returnKey_;
    SheetHost host_; // goes first, taking its window and the views with it
};

} // namespace lumvane
