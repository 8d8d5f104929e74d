#pragma once

#include <poll.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "Support/ChildProcess.h"

namespace lumvane::testing {

// An X server of the test's own, with one screen of the given size ("800x600x24"), for what the
// shared display cannot show: a smaller screen. The server names its display itself, so that
// parallel runs never pick the same one; it ends with this value.
class PrivateDisplay {
public:
    explicit PrivateDisplay(const std::string& screen) {
        int ends[2] = {-1, -1};
        if (::pipe(ends) != 0)
            return;
        const std::string written = std::to_string(ends[1]);
        server_.emplace(ChildProcess::running({"Xvfb", "-displayfd", written, "-screen", "0", screen, "-nolisten", "tcp"},
                                              [reading = ends[0]] { ::close(reading); }));
        ::close(ends[1]);
        name_ = announced(ends[0]);
        ::close(ends[0]);
    }

    // ":N", or empty when the server did not start.
    const std::string& name() const { return name_; }

private:
    // The display number the server writes once it takes connections; nothing when it ends first
    // or says nothing within a while.
    static std::string announced(int reading) {
        std::string number;
        char character = 0;
        pollfd ready{reading, POLLIN, 0};
        while (::poll(&ready, 1, 10000) == 1 && ::read(reading, &character, 1) == 1 && character != '\n')
            number += character;
        return character == '\n' && !number.empty() ? ":" + number : "";
    }

    std::optional<ChildProcess> server_;
    std::string name_;
};

} // namespace lumvane::testing
