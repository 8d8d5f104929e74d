#pragma once

#include <functional>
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
// of that kind asks again, and while the program is still missing it is a plain terminal that
// says so, rather than another pane that ends at once.
class MissingPrograms {
public:
    // Whether the login shell finds a program.
    using Finding = std::function<bool(std::string_view program)>;

    // The status a shell ends with when the program it was to run cannot be found.
    static constexpr int notFound = 127;

    // A session of `kind` ended by itself with `exitCode`: the kind's program when the login shell
    // does not find it. It is asked only for an agent whose shell ended as if exec found nothing.
    std::optional<std::string_view> ended(SessionKind kind, std::optional<int> exitCode, const Finding& finds);
    // The kind a new session of `kind` runs, and the program a plain terminal stands in for. The
    // login shell is asked only about a program it did not find before.
    FirstSessionKind::Choice choose(SessionKind kind, const Finding& finds);
    // What the login shell answered about a program, asked elsewhere.
    void heard(std::string_view program, bool found);

    // The one line the session's terminal shows.
    static std::string endedLine(std::string_view program);
    static std::string insteadLine(std::string_view program);

private:
    std::set<std::string, std::less<>> missing_;
};

} // namespace lumvane
