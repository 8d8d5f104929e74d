#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>

#include "LumvaneCore/Foundation/Point.h"
#include "LumvaneCore/Foundation/Rect.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/State/InterfaceScale.h"

namespace lumvane {

// What a drop in the session list means. Gaps are numbered as insertion gaps are: 0 before the
// first item, the item count after the last.
struct SidebarDrop {
    // The dragged session into the joined row of `onto`.
    struct Join {
        Uuid session;
        Uuid onto;
        friend bool operator==(const Join&, const Join&) = default;
    };
    // The dragged session's line to gap `at` among the lines of project `into`.
    struct Session {
        Uuid session;
        Uuid into;
        std::int64_t at = 0;
        friend bool operator==(const Session&, const Session&) = default;
    };
    // The dragged project to gap `at` among the drawn groups.
    struct Project {
        Uuid project;
        std::int64_t at = 0;
        friend bool operator==(const Project&, const Project&) = default;
    };
    // The project into another workspace.
    struct Transfer {
        Uuid project;
        Uuid to;
        friend bool operator==(const Transfer&, const Transfer&) = default;
    };

    std::variant<Join, Session, Project, Transfer> value;

    static SidebarDrop join(Uuid session, Uuid onto) { return {Join{session, onto}}; }
    static SidebarDrop session(Uuid session, Uuid into, std::int64_t at) { return {Session{session, into, at}}; }
    static SidebarDrop project(Uuid project, std::int64_t at) { return {Project{project, at}}; }
    static SidebarDrop transfer(Uuid project, Uuid to) { return {Transfer{project, to}}; }

    // The part of a line the pointer is over: the gap above it, the line itself, the gap below.
    enum class Band { before, join, after };
    static constexpr std::array allBands{Band::before, Band::join, Band::after};

    // 7 points at 100 %: the strips at a line's top and bottom that drop into the gaps.
    static constexpr double edge = 7;

    // At `y` from the top of a line `height` tall; none outside it, or when the line is too low
    // for both strips.
    static std::optional<Band> band(double y, double height, InterfaceScale scale);
    // Of a line drawn in `rect`, y growing downward; both side edges count as inside.
    static std::optional<Band> band(Point point, Rect rect, InterfaceScale scale);

    friend bool operator==(const SidebarDrop&, const SidebarDrop&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::SidebarDrop> {
    std::size_t operator()(const lumvane::SidebarDrop& drop) const noexcept;
};
