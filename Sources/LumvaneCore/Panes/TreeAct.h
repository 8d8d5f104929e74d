#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Commands/ChordFront.h"
#include "LumvaneCore/Foundation/Size.h"
#include "LumvaneCore/Panes/PaneFrames.h"
#include "LumvaneCore/Panes/PaneTree.h"

namespace lumvane {

// Whether a pane-tree action can act on a place, under which title it is offered, and why not.
// Asked before anything changes: by the actions themselves, the pane strip's buttons, the menus
// and the palette. Nothing here is kept between calls.
struct TreeAct {
    enum class Reason {
        noSession,      // nothing to act on, or the tree's focus is none of its panes
        notJoined,      // the row has a single pane
        aloneInProject, // no neighbouring row to join with
        tooNarrow,      // no width for another pane
        tooShort,       // no height for another pane
        depthBound,     // the tree would grow past PaneTree::maximumDepth
        inItsOwnWindow, // the row, or its neighbour, is in a window of its own
        noNeighbour,    // no pane in the asked heading
        notHere,        // the action does not act on this place
        listFocused,    // a local control such as the session list holds the keyboard
    };
    static constexpr std::array allReasons{
        Reason::noSession,  Reason::notJoined,      Reason::aloneInProject, Reason::tooNarrow,
        Reason::tooShort,   Reason::depthBound,     Reason::inItsOwnWindow, Reason::noNeighbour,
        Reason::notHere,    Reason::listFocused,
    };

    // The row acted on, as its host last laid it out. Set it by field name: several neighbouring
    // flags are easily swapped when given by position.
    struct Context {
        PaneTree tree;                                    // its focus is the pane acted on
        PaneFrames frames;                                // the row's frames in its host
        std::optional<Size> cell = std::nullopt;          // measures a new pane; else the frames' cell
        std::optional<PaneTree> neighbour = std::nullopt; // the row a join would take in
        bool neighbourAbove = false;                      // false: the neighbour is the row below
        bool detached = false;                            // this row is shown in a window of its own
        bool neighbourDetached = false;
        bool panelInFront = false;                        // a modal window or sheet covers the window
        bool neighbourInProject = false;
    };

    // Where an action would act.
    struct Place {
        struct Main {
            Context context;
        };
        struct SessionWindow {
            std::uint64_t window = 0;
            Context context;
        };
        struct Nothing {};
        struct ClosedWindow {};

        std::variant<Main, SessionWindow, Nothing, ClosedWindow> value;

        static Place main(Context context) { return {Main{std::move(context)}}; }
        static Place sessionWindow(std::uint64_t window, Context context) {
            return {SessionWindow{window, std::move(context)}};
        }
        static Place nothing() { return {Nothing{}}; }
        static Place closedWindow() { return {ClosedWindow{}}; }

        // The row of a main or session-window place; null for the other two.
        const Context* context() const;
        Context* context();
        bool isSessionWindow() const { return std::holds_alternative<SessionWindow>(value); }
    };

    struct Answer {
        struct Available {
            std::string title;
            friend bool operator==(const Available&, const Available&) = default;
        };

        std::variant<Available, Reason> value;

        static Answer available(std::string title) { return {Available{std::move(title)}}; }
        static Answer unavailable(Reason reason) { return {reason}; }

        bool isAvailable() const { return std::holds_alternative<Available>(value); }
        // The reason of a refusal; none when available.
        std::optional<Reason> reason() const;

        friend bool operator==(const Answer&, const Answer&) = default;
    };

    // Built only when the front window asks for it.
    using PlaceBuilder = std::function<Place()>;

    static Answer answer(Action action, const Place& place);
    // The place is the one the front window's target needs; the other builder is never called.
    static Answer answer(Action action, const std::optional<ChordFront>& front, const PlaceBuilder& main,
                         const PlaceBuilder& sessionWindow);
    static std::string title(Action action, const Place& place);
};

} // namespace lumvane
