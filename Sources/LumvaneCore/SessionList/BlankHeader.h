#pragma once

#include <cstddef>
#include <variant>

namespace lumvane {

// Where the blank part of the window's header row ends over the session list: a press there
// belongs to the list's side of the window, not to the panes.
struct BlankHeader {
    // How the list stands beside the panes, edges in window x-coordinates.
    struct List {
        struct Hidden {
            friend bool operator==(const Hidden&, const Hidden&) = default;
        };
        struct Pinned {
            double columnEdge = 0; // the column's right edge
            double cardEdge = 0;   // the left edge of the pane card
            friend bool operator==(const Pinned&, const Pinned&) = default;
        };
        struct Floating {
            double layerEdge = 0; // the floating list's right edge
            friend bool operator==(const Floating&, const Floating&) = default;
        };

        std::variant<Hidden, Pinned, Floating> value;

        static List hidden() { return {Hidden{}}; }
        static List pinned(double columnEdge, double cardEdge) { return {Pinned{columnEdge, cardEdge}}; }
        static List floating(double layerEdge) { return {Floating{layerEdge}}; }

        friend bool operator==(const List&, const List&) = default;
    };

    static double end(const List& list);
    static bool contains(double x, const List& list) { return x < end(list); }
};

} // namespace lumvane

template <>
struct std::hash<lumvane::BlankHeader::List> {
    std::size_t operator()(const lumvane::BlankHeader::List& list) const noexcept;
};
