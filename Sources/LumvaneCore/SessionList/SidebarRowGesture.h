#pragma once

#include <array>
#include <optional>

#include "LumvaneCore/Foundation/Point.h"

namespace lumvane {

// Tells a click on a list line from the start of a drag, and what the end of a drag means for the
// line. Told only of plain presses: a press that detaches the session or opens a menu never
// reaches it.
class SidebarRowGesture {
public:
    enum class Ending { click, move, join, cancelled, refused };
    static constexpr std::array allEndings{Ending::click, Ending::move, Ending::join, Ending::cancelled,
                                           Ending::refused};

    void press(Point point);
    // True exactly when the drag must begin now: the pointer has gone `threshold` from the press.
    [[nodiscard]] bool move(Point to, double threshold);
    // The button went up without a drag: true when that was a click, so the line is chosen.
    [[nodiscard]] bool releaseClick();
    // The drag ended: true when the line must now be chosen, which a join does not want.
    [[nodiscard]] bool finish(Ending ending);
    void cancel();

    friend bool operator==(const SidebarRowGesture&, const SidebarRowGesture&) = default;

private:
    std::optional<Point> origin_; // the press, while no drag has begun
    bool carrying_ = false;
};

} // namespace lumvane
