#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "LumvaneCore/ProgramOutput/TerminalFind.h"

namespace lumvane {

class JoinedPaneView;
class PaneStripView;
class TerminalFindBar;
class TerminalSession;

// A line of JSON per step of find in terminal (open, edit, search, invalidation, layout, close,
// refusal) in /tmp/lumvane-find-receipts-<pid>.jsonl, for the automated tests of the test build
// only: written only by the build whose identifier ends in ".fixture" and only when
// LUMVANE_FIND_RECEIPTS is "1". Lines hold the find's counters and status, never its query. Every
// other run pays one check a step. Main thread only.
class FixtureFindReceipt {
public:
    static constexpr std::string_view fixtureSuffix = ".fixture";
    static constexpr std::string_view variable = "LUMVANE_FIND_RECEIPTS";
    static constexpr std::string_view diagnosticLine = "Lumvane fixture Find receipt could not be written.\n";

    // Decided once, on first use.
    static bool enabled();
    static void write(std::string_view phase, const JoinedPaneView& host, const TerminalSession& session,
                      const PaneStripView& strip, TerminalFindBar& bar, const std::optional<TerminalFind>& state,
                      std::optional<double> duration);

    // The rule over its inputs: the running identifier and the variable's value.
    static bool wanted(const std::optional<std::string>& identifier, const char* value);
    static std::string path();
    // Opened new and private (never an existing file or a link); -1, with the diagnostic, when not.
    static int open(const std::string& path);
    // All of the line's bytes; false when a write failed.
    static bool append(int descriptor, const std::string& line);
    static void diagnostic();
    // The line's content for one step, without its sequence, uptime and duration.
    static nlohmann::json content(std::string_view phase, const JoinedPaneView& host, const TerminalSession& session,
                                  const PaneStripView& strip, TerminalFindBar& bar,
                                  const std::optional<TerminalFind>& state);
};

} // namespace lumvane
