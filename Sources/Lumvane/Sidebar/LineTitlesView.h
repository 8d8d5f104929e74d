#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <gtkmm/label.h>

#include "Lumvane/Windows/ManualLayout.h"
#include "LumvaneCore/SessionList/SessionList.h"

namespace lumvane {

// The titles of one list line on a single text line: one title, or a joined row's titles parted by
// thin rules, with "+n" for the titles that did not fit. On the current line the titles of the
// sessions not focused are dimmed. It never takes the pointer: clicks reach the line beneath.
class LineTitlesView : public ManualLayout {
public:
    LineTitlesView();

    // Labels are kept while the number of rows stays.
    void show(const std::vector<SessionList::Row>& rows);
    void setFocused(const std::optional<Uuid>& focused);
    void setSelected(bool selected);

    const std::vector<std::unique_ptr<Gtk::Label>>& labels() const { return labels_; }
    // The "+n" of the titles that did not fit; not shown when all fit.
    const Gtk::Label& fold() const { return *folds_[std::max<std::size_t>(folded_, 1) - 1]; }
    const std::vector<Rect>& separators() const { return separators_; }
    // The trailing edge of what the titles drew, the fold count included.
    double usedWidth() const { return used_; }

protected:
    void layout(double width, double height) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    std::optional<std::int64_t> focusedIndex() const;
    // The titles' widths, measured once per text and font.
    const std::vector<double>& widths();
    void makeFolds();

    std::vector<SessionList::Row> rows_;
    std::vector<std::unique_ptr<Gtk::Label>> labels_;
    std::vector<int> dimmed_; // per label: -1 not inked yet
    std::vector<Rect> separators_;
    // One "+n" per count there can be, made with the titles: the layout shows the one it needs,
    // since a new text would ask for a new size in the middle of the list's layout.
    std::vector<std::unique_ptr<Gtk::Label>> folds_;
    std::size_t folded_ = 0;
    std::optional<Uuid> focused_;
    bool selected_ = false;
    double used_ = 0;
    std::vector<double> widths_;
    double widthsAtSize_ = 0;
};

} // namespace lumvane
