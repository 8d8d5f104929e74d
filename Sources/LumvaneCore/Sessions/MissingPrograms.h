#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "LumvaneCore/Sessions/FirstSessionKind.h"
#include "LumvaneCore/Sessions/SessionKind.h"

namespace lumvane {

// The agents' programs the user's login shell did not find when it was last asked, in this run.
// An agent's session that ends as its shell ends when exec finds no such program has the login
// shell asked; a program it does not find is remembered, and the session says so. A new session
// of that kind has the login shell asked again first; while the program is still missing it is a
// plain terminal that says so, rather than another pane that ends at once. The caller asks the
// shell (a search may take seconds, so off the main thread) and tells what it heard.
class MissingPrograms {
public:
    // The status a shell ends with when the program it was to run cannot be found.
    static constexpr int notFound = 127;

    // A session of `kind` ended by itself with `exitCode`: the program the login shell is to be
    // asked about, only for an agent whose shell ended as if exec found nothing.
    static std::optional<std::string_view> toAskAfter(SessionKind kind, std::optional<int> exitCode);
    // The program the login shell is to be asked about again before a new session of `kind` is
    // made: the kind's program when the shell did not find it before; none otherwise.
    std::optional<std::string_view> toAskAgain(SessionKind kind) const;
    // The kind a new session of `kind` runs, from what the login shell last answered, and the
    // program a plain terminal stands in for.
    FirstSessionKind::Choice choose(SessionKind kind) const;
    // What the login shell answered about a program, asked elsewhere.
    void heard(std::string_view program, bool found);

    // The one line the session's terminal shows.
    static std::string endedLine(std::string_view program);
    static std::string insteadLine(std::string_view program);

private:
    std::set<std::string, std::less<>> missing_;
};

} // namespace lumvane
