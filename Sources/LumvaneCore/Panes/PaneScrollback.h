#pragma once

namespace lumvane {

// The scrollback every pane's terminal is made with.
struct PaneScrollback {
    static constexpr int lines = 10000;
};

} // namespace lumvane
