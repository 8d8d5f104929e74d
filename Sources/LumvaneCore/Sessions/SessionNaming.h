#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/ProgramOutput/PromptTitle.h"
#include "LumvaneCore/Sessions/Session.h"

namespace lumvane {

// What the rename sheet starts with: the session's given name, and the automatic title it goes
// back to when the name is left empty.
struct SessionNaming {
    Uuid session;
    std::string name;        // the given name, empty when there is none
    std::string placeholder; // the automatic title, shown while the name is empty

    static constexpr std::string_view note = "Leave empty for the automatic name.";

    // `project` is the folder the automatic title is seen from: the session's project folder, or
    // its own folder when no project covers it.
    SessionNaming(const Session& session, std::string_view project, const PromptTitle& on);

    friend bool operator==(const SessionNaming&, const SessionNaming&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::SessionNaming> {
    std::size_t operator()(const lumvane::SessionNaming& naming) const noexcept;
};
