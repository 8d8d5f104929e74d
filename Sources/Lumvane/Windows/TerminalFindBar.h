#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include "Lumvane/Sheets/SymbolGlyph.h"
#include "Lumvane/Shell/LocalKeyboardSurface.h"
#include "Lumvane/Windows/ManualLayout.h"
#include "LumvaneCore/ProgramOutput/TerminalFind.h"

namespace lumvane {

// The find bar a pane's strip shows at its right end while a find is open: a one-line query field,
// find previous, find next and close, and a status line with what the last search or change said.
// It holds no find: its controller hands it the state to show and hears what the user does. Main
// thread only.
class TerminalFindBar : public ManualLayout {
public:
    // A button of the bar; while it has the keyboard, keys are the bar's, not the terminal's.
    class FindButton : public Gtk::Button, public LocalKeyboardSurface {
    public:
        FindButton(std::string_view symbol, const std::string& label);
        void rescale(double size);

    private:
        SymbolGlyph glyph_;
        std::string symbol_;
    };

    TerminalFindBar();

    // Shows a state, or none. The tooltips are not read again here: a search step updates the bar,
    // and the keys' caps change only with the keyboard, when the owner refreshes them.
    void update(const std::optional<TerminalFind>& state);
    // Tooltips in the caps of the current keyboard.
    void refreshKeyLabels();
    // The field, its text delegate or one of the buttons.
    bool owns(const Gtk::Widget* widget) const;
    // Moves the keyboard along field, previous, next, close and round again, from `from`.
    void cycle(const Gtk::Widget& from, bool backward);
    // Empties the field without telling `onEdit`.
    void clear();
    // Gives the field the keyboard with its whole text selected.
    void focusField();
    // An input method is composing in the field.
    bool composing() const { return !preedit_.empty(); }

    std::function<void(const std::string&)> onEdit;
    std::function<void(TerminalFind::Direction)> onSearch;
    std::function<void()> onClose;
    // The time stamp of the key press whose Return ended a composition, which must not search too.
    std::optional<std::uint32_t> compositionReturnTime;

    // The parts, for the controller and the tests.
    Gtk::Entry& field() { return field_; }
    FindButton& previous() { return previous_; }
    FindButton& next() { return next_; }
    FindButton& close() { return close_; }
    const Gtk::Label& status() const { return status_; }

protected:
    void layout(double width, double height) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    void fieldChanged();
    bool fieldKeyPressed(unsigned keyval, Gdk::ModifierType state, std::uint32_t time);
    void rescale();
    Gtk::Widget* textDelegate() const;

    Gtk::Entry field_;
    FindButton previous_;
    FindButton next_;
    FindButton close_;
    Gtk::Label status_;
    std::string preedit_;
    std::string feedback_; // the status text shown
    bool settingText_ = false;
};

} // namespace lumvane
