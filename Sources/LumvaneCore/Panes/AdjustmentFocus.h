#pragma once

#include <array>
#include <optional>
#include <utility>
#include <variant>

#include "LumvaneCore/Foundation/Uuid.h"

namespace lumvane {

// Where the keyboard goes back to when a keyboard adjustment (of the pane dividers or of the
// sidebar width) ends. An adjustment can be ended from several places at nearly the same moment;
// only the first ending counts, so the keyboard is moved once.
struct AdjustmentFocus {
    enum class End { escape, windowResize, generationChange, hostLoss, focusLoss, commit };
    static constexpr std::array allEnds{End::escape,   End::windowResize, End::generationChange,
                                        End::hostLoss, End::focusLoss,    End::commit};

    struct Destination {
        // Give the keyboard to this pane's terminal.
        struct Pane {
            Uuid id;
            friend bool operator==(const Pane&, const Pane&) = default;
        };
        // Give it to the hosting view rather than to a terminal.
        struct Surface {
            friend bool operator==(const Surface&, const Surface&) = default;
        };

        std::variant<Pane, Surface> value;

        static Destination pane(Uuid id) { return {Pane{id}}; }
        static Destination surface() { return {Surface{}}; }

        friend bool operator==(const Destination&, const Destination&) = default;
    };

    // The pane whose terminal had the keyboard when the adjustment began.
    std::optional<Uuid> entryPane;

    explicit AdjustmentFocus(std::optional<Uuid> entryPane) : entryPane(std::move(entryPane)) {}

    // The first cause reported; set only by `end`.
    const std::optional<End>& endedBy() const { return endedBy_; }

    // Records the first ending and answers where the keyboard goes: none for every later ending,
    // and none when the adjustment does not hold the keyboard (`ownsKeyboard`) at that moment.
    std::optional<Destination> end(End cause, bool ownsKeyboard, bool entryAvailable);

    friend bool operator==(const AdjustmentFocus&, const AdjustmentFocus&) = default;

private:
    std::optional<End> endedBy_;
};

} // namespace lumvane
