#pragma once

#include <functional>
#include <optional>
#include <string>

#include "LumvaneCore/Sessions/SessionKind.h"

namespace lumvane {

// The marks of the agent kinds: our own drawings, read only from the "Resources" folder of the
// program's compiled resources, never from a file a user could put in their place. The folder is
// found once per process; a mark that cannot be had is logged each time a row asks for it and is
// left out, which never stops the sheet. Main thread only.
struct SessionKindMarks {
    SessionKindMarks() = delete;

    // The resource folder that holds the marks, or none.
    using Finder = std::function<std::optional<std::string>()>;

    // The compiled resources' "Resources" folder, when the program has one.
    static std::optional<std::string> bundled();
    // From now on the folder is what `finder` answers, asked at the next look-up and kept from
    // then on; the bundled folder's finder by default.
    static void findWith(Finder finder);
    // The folder, asking the finder on the first call only.
    static const std::optional<std::string>& folder();

    // The name of the kind's drawing, "kind-claude" and so on; none for the terminal, whose mark
    // is text.
    static std::optional<std::string> imageName(SessionKind kind);
    // The resource path of the kind's mark once it is there and draws; none, after logging why,
    // otherwise (and always for the terminal).
    static std::optional<std::string> load(SessionKind kind);
};

} // namespace lumvane
