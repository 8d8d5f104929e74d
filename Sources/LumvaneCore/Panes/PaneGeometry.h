#pragma once

#include <optional>
#include <variant>

#include "LumvaneCore/Foundation/Size.h"

namespace lumvane {

// Settles the size of a pane area: the first size is applied at once (or held, when the area waits
// for a first settle), later changes are held until a settle and applied together, and a size
// equal to the applied one cancels a held change. So a burst of changes during a live resize is
// applied once, and a resize that ends where it began applies nothing. The owner runs the timer:
// a new held size starts the quiet again, while a layout pass at the size already held (a window
// whose other views change every frame lays the area out every frame) lets it run on.
struct PaneGeometry {
    // What the owner must do next.
    struct Next {
        // Lay out at this size now.
        struct Apply {
            Size size;
            friend bool operator==(const Apply&, const Apply&) = default;
        };
        struct Nothing {
            friend bool operator==(const Nothing&, const Nothing&) = default;
        };
        // A new change is waiting: settle after a quiet counted from now.
        struct Hold {
            friend bool operator==(const Hold&, const Hold&) = default;
        };
        // The change waiting already came again: settle after the quiet already counting.
        struct StillHeld {
            friend bool operator==(const StillHeld&, const StillHeld&) = default;
        };

        std::variant<Apply, Nothing, Hold, StillHeld> value;

        static Next apply(Size size) { return {Apply{size}}; }
        static Next nothing() { return {Nothing{}}; }
        static Next hold() { return {Hold{}}; }
        static Next stillHeld() { return {StillHeld{}}; }

        const Apply* asApply() const { return std::get_if<Apply>(&value); }
        bool holds() const { return std::holds_alternative<Hold>(value) || std::holds_alternative<StillHeld>(value); }
        bool restartsTheQuiet() const { return std::holds_alternative<Hold>(value); }

        friend bool operator==(const Next&, const Next&) = default;
    };

    std::optional<Size> applied;
    std::optional<Size> pending;
    bool waitsForFirstSettle = false;

    explicit PaneGeometry(bool waitsForFirstSettle) : waitsForFirstSettle(waitsForFirstSettle) {}

    Next wants(Size size);
    Next settle();
    const std::optional<Size>& current() const { return applied; }

    friend bool operator==(const PaneGeometry&, const PaneGeometry&) = default;
};

} // namespace lumvane
