#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Panes/PaneTree.h"
#include "LumvaneCore/Panes/TreeAct.h"
#include "LumvaneCore/SessionList/SessionList.h"
#include "LumvaneCore/Sessions/SessionKind.h"
#include "LumvaneCore/Sessions/SessionKindChoice.h"

namespace lumvane {

// The question pending while the session-kind sheet is up for a session opened beside a pane.
// The world may change while the sheet is up (the pane closes, its window closes, the room
// shrinks), so the split is asked again when the sheet closes.
class BesideChoice {
public:
    // Where the pane's row is shown.
    struct Host {
        struct Window {
            std::uint64_t id = 0;
            friend bool operator==(const Window&, const Window&) = default;
        };
        struct Main {
            friend bool operator==(const Main&, const Main&) = default;
        };

        std::variant<Window, Main> value;

        static Host window(std::uint64_t id) { return {Window{id}}; }
        static Host main() { return {Main{}}; }

        friend bool operator==(const Host&, const Host&) = default;
    };

    // The kind the sheet starts at is the first choice.
    BesideChoice(Uuid pane, SessionList::Line::ID line, PaneTree::Direction direction, Host host, SessionKind kind);

    const Uuid& pane() const { return pane_; }
    // Kept for the caller; the confirmation does not read it.
    const SessionList::Line::ID& line() const { return line_; }
    PaneTree::Direction direction() const { return direction_; }
    const Host& host() const { return host_; }
    bool isCancelled() const { return isCancelled_; }

    void cancel() { isCancelled_ = true; }
    // The chosen kind while the split can still be made beside the pane in the place as it is now
    // (the place rebuilt for the same host); none otherwise.
    std::optional<SessionKind> confirm(const TreeAct::Place& place) const;

    // The kind chosen so far.
    SessionKindChoice choice;

    friend bool operator==(const BesideChoice&, const BesideChoice&) = default;
    friend struct std::hash<BesideChoice>;

private:
    Uuid pane_;
    SessionList::Line::ID line_;
    PaneTree::Direction direction_;
    Host host_;
    bool isCancelled_ = false;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::BesideChoice::Host> {
    std::size_t operator()(const lumvane::BesideChoice::Host& host) const noexcept;
};

template <>
struct std::hash<lumvane::BesideChoice> {
    std::size_t operator()(const lumvane::BesideChoice& choice) const noexcept;
};
