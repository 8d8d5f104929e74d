#pragma once

#include <memory>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/snapshot.h>

namespace lumvane::testing {

// A box that counts how often GTK draws it. GTK reuses a widget's last drawing unless the widget
// itself was marked, so the count shows which widgets a change reached.
class CountingBox : public Gtk::Box {
public:
    int drawn = 0;

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override {
        ++drawn;
        Gtk::Box::snapshot_vfunc(snapshot);
    }
};

// Boxes nested `depth` deep, the outermost first; the innermost has a size so all are drawn.
inline std::vector<std::unique_ptr<CountingBox>> nestedBoxes(int depth) {
    std::vector<std::unique_ptr<CountingBox>> boxes;
    for (int level = 0; level < depth; ++level) {
        boxes.push_back(std::make_unique<CountingBox>());
        if (level > 0)
            boxes[level - 1]->append(*boxes[level]);
    }
    boxes.back()->set_size_request(40, 20);
    return boxes;
}

inline bool everyBoxDrawnSince(const std::vector<std::unique_ptr<CountingBox>>& boxes, const std::vector<int>& before) {
    for (std::size_t index = 0; index < boxes.size(); ++index)
        if (boxes[index]->drawn <= before[index])
            return false;
    return true;
}

inline std::vector<int> drawCounts(const std::vector<std::unique_ptr<CountingBox>>& boxes) {
    std::vector<int> counts;
    for (const auto& box : boxes)
        counts.push_back(box->drawn);
    return counts;
}

} // namespace lumvane::testing
