#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/SessionList/SidebarSelection.h"
#include "LumvaneCore/Sessions/Session.h"

namespace lumvane {

// The notice shown after a session's id was copied: what was copied, for which session and
// project, and whether it stays up as the selection moves.
struct SessionIDCopy {
    Uuid session;
    std::string project;
    std::string title;
    std::string idPrefix; // the first 8 characters of the copied id; empty when the session has none

    static constexpr std::string_view words = "Session ID copied";
    static constexpr std::size_t prefixLength = 8;

    SessionIDCopy(const Session& session, std::string project);

    // "project / title".
    std::string name() const;
    // The sentence read out by assistive technologies.
    std::string announcement() const;
    // The notice stays only while its own session is selected.
    bool survives(const std::optional<SidebarSelection>& selection) const;

    friend bool operator==(const SessionIDCopy&, const SessionIDCopy&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::SessionIDCopy> {
    std::size_t operator()(const lumvane::SessionIDCopy& copy) const noexcept;
};
