#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Commands/Modifiers.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Panes/WindowRound.h"
#include "LumvaneCore/State/InterfaceScale.h"

namespace lumvane {

// The model behind one open find bar: whose terminal it searches, the query, and two counters that
// make a search result harmless once the query or the terminal has moved on. The bar's controller
// runs the searches; this value only says which results still count and what the status line says.
// Around it stand the rules of when find may open, what a key means while the bar has the keyboard,
// and the bar's geometry at each interface size.
class TerminalFind {
public:
    struct Identity {
        Uuid session;
        WindowRound::Window host = WindowRound::Window::main();
        // The terminal's start generation when find opened; a restarted program is another one.
        std::uint64_t generation = 0;
        friend bool operator==(const Identity&, const Identity&) = default;
    };

    // One search request; its result counts only while the ticket is still the current one.
    struct Ticket {
        Identity identity;
        Uuid interaction;
        std::uint64_t query = 0;    // the query generation
        std::uint64_t mutation = 0; // the result generation
        friend bool operator==(const Ticket&, const Ticket&) = default;
    };

    enum class Status { empty, edited, found, missed, output, layout, screen };
    static constexpr std::array allStatuses{Status::empty,  Status::edited, Status::found, Status::missed,
                                            Status::output, Status::layout, Status::screen};
    // None for a text that is no status's raw value.
    static std::optional<Status> status(std::string_view raw);

    enum class Direction { next, previous };
    static constexpr std::array allDirections{Direction::next, Direction::previous};
    static std::optional<Direction> direction(std::string_view raw);

    // Where a command goes while the find field owns the keyboard.
    enum class LocalRoute { nativeEditing, app, surface, refused };

    // What a key pressed while the find bar has the keyboard means.
    struct Press {
        struct Perform {
            Action action;
            friend bool operator==(const Perform&, const Perform&) = default;
        };
        struct Cycle {
            bool backward = false;
            friend bool operator==(const Cycle&, const Cycle&) = default;
        };
        struct Native { friend bool operator==(const Native&, const Native&) = default; };
        struct Composition { friend bool operator==(const Composition&, const Composition&) = default; };
        struct Consume { friend bool operator==(const Consume&, const Consume&) = default; };
        struct FocusQuery { friend bool operator==(const FocusQuery&, const FocusQuery&) = default; };
        struct Next { friend bool operator==(const Next&, const Next&) = default; };
        struct Previous { friend bool operator==(const Previous&, const Previous&) = default; };
        struct Close { friend bool operator==(const Close&, const Close&) = default; };
        struct Confirm { friend bool operator==(const Confirm&, const Confirm&) = default; };

        using Value =
            std::variant<Perform, Cycle, Native, Composition, Consume, FocusQuery, Next, Previous, Close, Confirm>;
        Value value;

        // `button` is whether one of the bar's buttons (not the field) has the keyboard, `composing`
        // whether the field's input method is composing.
        Press(std::uint16_t code, Modifiers held, bool repeating, bool button, bool composing, const Keymap& keymap);

        static Press perform(Action action) { return Press(Perform{action}); }
        static Press cycle(bool backward) { return Press(Cycle{backward}); }
        static Press native() { return Press(Native{}); }
        static Press composition() { return Press(Composition{}); }
        static Press consume() { return Press(Consume{}); }
        static Press focusQuery() { return Press(FocusQuery{}); }
        static Press next() { return Press(Next{}); }
        static Press previous() { return Press(Previous{}); }
        static Press close() { return Press(Close{}); }
        static Press confirm() { return Press(Confirm{}); }

        friend bool operator==(const Press&, const Press&) = default;

    private:
        explicit Press(Value value) : value(value) {}
    };

    // The bar's rows, y running downwards from its top edge.
    struct BarRows {
        double controlY = 0;
        double controlHeight = 0;
        double statusY = 0;
        double statusHeight = 0;
        friend bool operator==(const BarRows&, const BarRows&) = default;
    };

    // A closed range of lines.
    struct Lines {
        int lower = 0;
        int upper = 0;
        friend bool operator==(const Lines&, const Lines&) = default;
    };

    static constexpr std::string_view chooseReason = "Choose a session first.";
    static constexpr std::string_view queryReason = "Open Find and enter text first.";
    static constexpr std::string_view narrowReason = "Widen this pane to find text.";
    static constexpr std::string_view stoppedReason = "Start this session to find text.";
    static constexpr std::string_view detachedReason = "Find text in the session's own window.";
    static constexpr std::string_view localReason = "Close Find with Escape first.";

    static constexpr double narrowestPane = 360;
    static constexpr double narrowestTitledPane = 520;

    explicit TerminalFind(Identity identity);

    const Identity& identity() const { return identity_; }
    const std::string& query() const { return query_; }
    std::uint64_t queryGeneration() const { return queryGeneration_; }
    std::uint64_t resultGeneration() const { return resultGeneration_; }
    Status status() const { return status_; }
    bool alternate() const { return alternate_; }

    // Every change of the field's text, made one line.
    void edit(std::string_view text);
    // The terminal's output, the pane's layout or the screen changed: earlier results are stale.
    void invalidate(Status status, bool alternate);
    // None while the query is empty.
    std::optional<Ticket> ticket() const;
    // Takes a search result; false, changing nothing, when the ticket is no longer current. A ticket
    // is accepted once.
    bool complete(const Ticket& ticket, bool found, bool alternate);
    // The status line.
    std::string_view feedback() const;

    // Line breaks become spaces (CR LF one space), so a pasted query stays one line. Nothing is trimmed.
    static std::string singleLine(std::string_view text);
    // Why find may not open on a pane; none when it may.
    static std::optional<std::string_view> refusal(bool visible, bool stopped, double width);
    // Why a command does not work while the find field owns the keyboard; none when it does.
    static std::optional<std::string_view> localRefusal(Action action, bool ownsInput);
    static LocalRoute localRoute(Action action);

    // Whether the pane's strip keeps its title beside the bar.
    static bool keepsTitle(double width);
    // `card` is the pane strip's width and `leading` what its leading content takes.
    static double barWidth(InterfaceScale scale, double card, double leading, bool keepsTitle);
    static double fieldFontSize(InterfaceScale scale);
    static BarRows barRows(InterfaceScale scale, double statusLine);
    // The screen rows showing a selection given in buffer lines; none when it is off screen.
    static std::optional<Lines> repaintRows(Lines selected, int top, int rows);

    friend bool operator==(const TerminalFind&, const TerminalFind&) = default;

private:
    Identity identity_;
    // Tells one opening of the find bar from the next.
    Uuid interaction_;
    std::string query_;
    std::uint64_t queryGeneration_ = 0;
    std::uint64_t resultGeneration_ = 0;
    Status status_ = Status::empty;
    bool alternate_ = false;
};

// "empty", "edited", "found", ...
std::string_view rawValue(TerminalFind::Status status);
// "next", "previous"
std::string_view rawValue(TerminalFind::Direction direction);

} // namespace lumvane
