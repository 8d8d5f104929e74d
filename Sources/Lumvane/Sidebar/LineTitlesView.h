#pragma once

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
    const Gtk::Label& fold() const { return fold_; }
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

    std::vector<SessionList::Row> rows_;
    std::vector<std::unique_ptr<Gtk::Label>> labels_;
    std::vector<int> dimmed_; // per label: -1 not inked yet
    std::vector<Rect> separators_;
    Gtk::Label fold_;
    std::optional<Uuid> focused_;
    bool selected_ = false;
    double used_ = 0;
    std::vector<double> widths_;
    double widthsAtSize_ = 0;
};

} // namespace lumvane
