#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtkmm/adjustment.h>
#include <gtkmm/scrollable.h>
#include <gtkmm/widget.h>
#include <sigc++/connection.h>

#include "Lumvane/Sheets/PaletteRowView.h"

namespace lumvane {

// The palette's list inside its scrolled window: rows of known heights, each allocated at exactly
// its height (a list view's heights are estimates, and the palette sizes itself from the sum). Only
// the rows in view have widgets, taken from a pool by the kind of row and filled by the owner, and
// the list scrolls through the vertical adjustment the scrolled window gives it. It never takes the
// keyboard focus: the palette's search field keeps it.
class PaletteList : public Gtk::Scrollable, public Gtk::Widget {
public:
    // The kinds of row, each with its own pool of row views.
    using Kind = int;

    PaletteList();
    ~PaletteList() override;
    PaletteList(const PaletteList&) = delete;
    PaletteList& operator=(const PaletteList&) = delete;

    // Makes the cell of a row view of a kind; called only when the kind's pool is empty.
    std::function<std::unique_ptr<Gtk::Widget>(Kind)> makeCell;
    // Fills a row view's cell for a row, whenever a row view takes up a row.
    std::function<void(Gtk::Widget& cell, int row)> fillCell;
    // A press on a row, with the number of presses in the series.
    std::function<void(int row, int presses)> onPress;

    // The rows anew: each row's kind and exact height. No row stays selected.
    void reload(std::vector<Kind> kinds, std::vector<double> heights);
    // The same rows at new heights (the rows were measured at a new width); the selection stays.
    void remeasure(std::vector<double> heights);
    int rowCount() const { return static_cast<int>(heights_.size()); }
    double totalHeight() const { return tops_.empty() ? 0 : tops_.back(); }
    double top(int row) const { return tops_[row]; }
    double height(int row) const { return heights_[row]; }
    // The row at a height of the list (from its top, not the view's), if any.
    std::optional<int> rowAt(double y) const;

    std::optional<int> selected() const { return selected_; }
    void select(std::optional<int> row);

    double offset() const;
    // Scrolls just enough for the row to be wholly in view, at the next layout (the list may be
    // getting a new height).
    void reveal(int row);
    // Scrolls the row's top to the top of the view.
    void scrollToTop(int row);

    // The row view showing a row, if the row is in view.
    PaletteRowView* viewOf(int row) const;
    // How many row views exist, in view or pooled.
    std::size_t madeViews() const;

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;

private:
    struct Shown {
        int row;
        PaletteRowView* view;
    };

    Glib::RefPtr<Gtk::Adjustment> adjustment() const;
    void adjustmentChanged();
    // Where the pending scrolls bring the view's top, for a view `page` high.
    double scrolled(double value, double page) const;
    PaletteRowView& take(Kind kind);
    void release(Shown shown);

    std::vector<Kind> kinds_;
    std::vector<double> heights_;
    std::vector<double> tops_; // the top of every row, and the end of the last
    std::optional<int> selected_;
    std::vector<Shown> shown_;
    std::vector<std::vector<PaletteRowView*>> pools_;
    std::vector<std::unique_ptr<PaletteRowView>> views_;
    bool refill_ = false;
    std::vector<std::pair<int, bool>> scrolls_; // rows to reveal (false) or bring to the top (true)
    sigc::connection scrolled_;
};

} // namespace lumvane
