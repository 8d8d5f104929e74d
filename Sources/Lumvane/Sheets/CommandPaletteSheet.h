#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/text.h>
#include <sigc++/connection.h>

#include "Lumvane/Sheets/PaletteList.h"
#include "Lumvane/Sheets/SheetHost.h"
#include "Lumvane/Sheets/SymbolGlyph.h"
#include "Lumvane/Shell/ChordBadge.h"
#include "Lumvane/Windows/ManualLayout.h"
#include "LumvaneCore/Commands/CommandPalette.h"
#include "LumvaneCore/Commands/KeyLabels.h"
#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

// The command palette: a sheet over the window a command came from that lists what can be done and
// reached there, narrows the list as the user types, moves a selection with the arrows and answers
// the chosen entry, or nothing. It carries nothing out itself. While up it re-reads its title and
// entries every half second, keeping the query and the selected entry; a change of the interface
// size ends it unanswered. One sheet serves one opening. Main thread only.
class CommandPaletteSheet : public std::enable_shared_from_this<CommandPaletteSheet> {
public:
    using Entry = CommandPalette::Entry;
    using Answer = std::function<void(std::optional<Entry>)>;

    // One row of the list: a group's heading, an entry, or the words saying nothing matches.
    struct Row {
        struct Heading {
            std::string title;
            friend bool operator==(const Heading&, const Heading&) = default;
        };
        struct Silence {
            std::string words;
            friend bool operator==(const Silence&, const Silence&) = default;
        };

        std::variant<Heading, Entry, Silence> value;

        static Row heading(std::string title) { return {Heading{std::move(title)}}; }
        static Row entry(Entry entry) { return {std::move(entry)}; }
        static Row silence(std::string words) { return {Silence{std::move(words)}}; }

        const Entry* entry() const { return std::get_if<Entry>(&value); }
        // The row's height when rows are drawn `width` points wide, exact for what its cell draws.
        double height(double width) const;

        friend bool operator==(const Row&, const Row&) = default;
    };

    // Lengths at 100 %.
    static constexpr double baseWidth = 660;
    static constexpr double searchRowHeight = 73;
    static constexpr double bandHeight = 40;
    static constexpr double mostListHeight = 336;
    static constexpr double listPadding = 6;
    static constexpr double headingHeight = 32;
    static constexpr double ruleHeight = 1; // fixed

    // Built with its rows for the empty query; nothing is shown until `show`.
    static std::shared_ptr<CommandPaletteSheet> make(std::vector<Entry> entries, const Keymap& keymap,
                                                     std::string context);
    ~CommandPaletteSheet();
    CommandPaletteSheet(const CommandPaletteSheet&) = delete;
    CommandPaletteSheet& operator=(const CommandPaletteSheet&) = delete;

    // The title to show now; without it the first title stays.
    std::function<std::string()> refreshedContext;
    // The whole list to offer now, in order; without it the entries never change.
    std::function<std::vector<Entry>()> refreshedEntries;
    // The last word before an entry is chosen; without it every entry without a reason may be.
    std::function<bool(const Entry&)> permits;

    // Begins the sheet over the window; `then` is called exactly once, on a later turn after the
    // sheet has ended, with the chosen entry, or nothing when none was chosen or the window is gone
    // or hidden by then.
    void show(Gtk::Window& over, Answer then);

    // One beat of the refresh: follows the window's size, the title and the entries.
    void refresh();

    const CommandPalette& palette() const { return palette_; }
    const std::vector<Row>& rows() const { return rows_; }
    double rowWidth() const { return rowWidth_; }
    double listHeight() const { return listHeight_; }
    int initialVisibleRow() const { return initialVisibleRow_; }
    // The entry of the selected row, if one is selected.
    std::optional<Entry> selectedEntry() const;
    // How many times the rows were built.
    long rebuilds() const { return rebuilds_; }

    SheetHost& host() { return host_; }
    ManualLayout& content() { return *root_; }
    Gtk::Text& field() { return field_; }
    PaletteList& list() { return list_; }
    Gtk::ScrolledWindow& scroller() { return scroller_; }
    Gtk::Label& contextLabel() { return contextLabel_; }
    Gtk::Label& run() { return run_; }
    ChordBadge& runKey() { return runKey_; }

private:
    CommandPaletteSheet(std::vector<Entry> entries, const Keymap& keymap, std::string context);

    void build();
    void layout(double width, double height);
    void watchKeys();
    bool pressed(guint keyval, guint keycode);

    void resize();
    void measureRows();
    void showRows(const std::optional<Entry::ID>& preserving, bool refreshing);
    // The row showing the entry of an id, if it is shown.
    std::optional<int> rowOf(const std::optional<Entry::ID>& id) const;
    void move(int by);
    void choose(std::optional<int> row);
    void setRunLit(bool lit);
    void fill(Gtk::Widget& cell, int row);
    void end();

    CommandPalette palette_;
    std::vector<Row> rows_;
    std::vector<Entry> shown_; // the entries of the entry rows, in order
    std::vector<double> heights_;
    std::set<int> entryRows_;
    std::set<int> headingRows_;
    double rowWidth_ = baseWidth;
    const Keymap& keymap_;
    std::string context_;
    KeyLabels labels_;
    std::optional<Entry> chosen_;
    double listHeight_ = 0;
    int initialVisibleRow_ = 0;
    long rebuilds_ = 0;
    std::set<guint> keysDown_;

    WeakWidget<Gtk::Window> invokingWindow_;
    Gtk::Label contextLabel_;
    SymbolGlyph searchGlyph_;
    Gtk::Text field_;
    PaletteList list_; // goes after its scrolled window, which lets it go first
    Gtk::ScrolledWindow scroller_;
    Gtk::Label hint_;
    Gtk::Label run_;
    ChordBadge runKey_;
    sigc::connection refreshTimer_;
    std::unique_ptr<ManualLayout> root_; // holds the views above; goes before them
    // Last, so that its window goes first.
    SheetHost host_;
};

} // namespace lumvane
