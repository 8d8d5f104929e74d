#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/SessionList/SessionList.h"

namespace lumvane {

// Which session each workspace showed last, so that coming back to a workspace shows it again.
// Kept in memory only: every launch starts without it.
class WorkspacePane {
public:
    // No session forgets what the workspace showed.
    void remember(const std::optional<Uuid>& session, const Uuid& workspace);
    // The remembered session while the workspace's list still holds it, else the one its last line
    // stands for; none for an empty list.
    std::optional<Uuid> session(const Uuid& arrivingAt, const SessionList& list) const;
    // For a removed workspace.
    void forget(const Uuid& workspace);

    friend bool operator==(const WorkspacePane&, const WorkspacePane&) = default;
    friend struct std::hash<WorkspacePane>;

private:
    std::unordered_map<Uuid, Uuid> shown_;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::WorkspacePane> {
    std::size_t operator()(const lumvane::WorkspacePane& pane) const noexcept;
};
