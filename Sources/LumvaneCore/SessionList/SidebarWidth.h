#pragma once

#include <optional>

namespace lumvane {

// The width of the sidebar column as the mouse sets it: follows the divider while the user's hand
// is on it, ignores the places the program's own resizing animations pass through, and decides
// when a width is new enough to be remembered.
class SidebarWidth {
public:
    struct Bounds {
        static constexpr double minimum = 180.0;
        static constexpr double opening = 298.0;
        static constexpr double maximum = 400.0;
    };

    // A width at or below the minimum becomes the minimum, one above the maximum the maximum.
    static double clamped(double width);

    // A remembered width that is absent or not finite opens the column at `Bounds::opening`.
    explicit SidebarWidth(std::optional<double> remembered);

    double current() const { return kept_; }
    double written() const { return written_; }
    bool isMoving() const { return moving_ > 0; }

    // A move of the program's own begins, or one ends.
    void moves();
    void settles();
    // The mouse went down on the divider.
    void takesHold();
    // The divider stands at `width`: followed only while the hand is on it and the program itself
    // is not moving it. A width that is not finite is no place and is ignored.
    void reports(double width);
    // The mouse went up: the width to remember, if there is a new one. A drag that shut the column
    // goes back to the width last remembered.
    std::optional<double> theHandLetGo(bool shut);
    // A keyboard edit committed `width`: the width to remember, if there is a new one.
    std::optional<double> choose(double width);

    friend bool operator==(const SidebarWidth&, const SidebarWidth&) = default;

private:
    std::optional<double> rememberKept();

    double kept_;
    int moving_ = 0;
    bool handOnTheDivider_ = false;
    double written_;
};

} // namespace lumvane
