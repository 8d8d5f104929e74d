#pragma once

#include <memory>
#include <vector>

#include "Lumvane/Windows/ManualLayout.h"

namespace lumvane {

// The old list while a workspace slide carries it out of the lane: its column, moved in whole with
// every view it holds, standing where it stood in the scrolled lane, so that the rows keep their
// places while the picture slides and fades. It can be neither clicked nor read: it takes no
// pointer and is hidden from assistive technologies, with everything in it.
class SidebarLeavingView : public ManualLayout {
public:
    // `column` is shown at `top` (the scrolled offset taken off), its views kept where they stand;
    // `kept` are the old list's views, held until the picture goes, in the order they may go. `departure`: how far it stands off to the side once the slide
    // is over.
    SidebarLeavingView(std::unique_ptr<ManualLayout> column, double top, std::vector<std::unique_ptr<Gtk::Widget>> kept,
                       double departure);
    ~SidebarLeavingView() override;

    double departure() const { return departure_; }
    const Gtk::Widget& column() const { return *column_; }
    // A leaving view's departure, 0 for any other view.
    static double departureOf(const Gtk::Widget& view);

protected:
    void layout(double width, double height) override;

private:
    std::unique_ptr<ManualLayout> column_;
    Rect columnFrame_;
    std::vector<std::unique_ptr<Gtk::Widget>> kept_;
    double departure_;
};

} // namespace lumvane
