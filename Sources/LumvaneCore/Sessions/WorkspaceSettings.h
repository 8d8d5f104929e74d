#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LumvaneCore/Commands/KeyLabels.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Sessions/Workspace.h"

namespace lumvane {

// The workspace settings sheet: the name being typed, whether the workspace may be removed, and
// the lines that say what it holds and what removing it does. The sheet builds a fresh one every
// half second and goes on with `reconsidered`, so its words follow sessions as they start and end.
struct WorkspaceSettings {
    enum class Field { name, remove };

    static constexpr std::array allFields{Field::name, Field::remove};

    Workspace workspace; // as stored, never changed here
    // The name as typed. An unnamed workspace starts empty, its shown title only a placeholder,
    // so confirming an untouched sheet renames nothing.
    std::string name;
    std::string placeholder;
    std::size_t runningSessions = 0;
    bool isOnlyWorkspace = false;
    std::size_t sharedProjects = 0; // of its projects, those another workspace also holds
    Field field = Field::name;

    // `shownTitle` is the title the list shows for the workspace.
    WorkspaceSettings(Workspace workspace, std::string shownTitle, std::size_t runningSessions, bool isOnlyWorkspace,
                      std::size_t sharedProjects);

    // "2 projects · 1 session running".
    std::string summary() const;
    // The last workspace is never removed, so it has no removal row at all.
    bool isRemovalOffered() const;
    bool canRemove() const;
    std::vector<Field> fields() const;
    // Why removal is refused, or what it does; `keymap` and `labels` name the closing chord.
    std::optional<std::string> removalNote(const Keymap& keymap, const KeyLabels& labels) const;
    // A name of only white space is no change.
    bool isChanged() const;

    // The fresh facts with what the person typed and, while it is still there, the focused field.
    WorkspaceSettings reconsidered(WorkspaceSettings fresh) const;
    // No wrap-around: a step past either end changes nothing.
    void move(int by);
    void editName();

    friend bool operator==(const WorkspaceSettings&, const WorkspaceSettings&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::WorkspaceSettings> {
    std::size_t operator()(const lumvane::WorkspaceSettings& settings) const noexcept;
};
