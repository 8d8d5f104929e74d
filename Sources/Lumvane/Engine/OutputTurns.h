#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

#include <gdk/gdk.h>

namespace lumvane {

// Terminals that are not shown take their programs' output in turns. The emulator works through
// everything a terminal that is not drawn was given in one go, however much it is, so ten hidden
// terminals fed as fast as their programs write would hold the main loop for seconds at a time.
// Instead a hidden terminal with output waiting asks for a turn; once a frame the waiting ones take
// their shares, the longest waiting first, until `allowance` bytes are taken between them, and the
// others wait for the next frame (their programs with them, on their full terminals). The emulator
// works through what it was given later, on its own timer, in the same pass as a shown terminal's
// output: some 7 ms for 64 KiB of plain lines. So while a shown terminal is busy (the user types,
// its program writes) and for `yieldSpanMicroseconds` after, the hidden ones share only `besideShown` bytes a
// frame, about 2 ms of that work (still 1 MiB a second), and the shown one's frames stay on time.
// Main thread only.
class OutputTurns {
public:
    static constexpr std::size_t allowance = std::size_t{64} << 10;
    static constexpr std::size_t besideShown = std::size_t{16} << 10;
    static constexpr gint64 yieldSpanMicroseconds = 500'000;
    static constexpr guint intervalMilliseconds = 16;
    // Of every terminal's reading: output that keeps coming never keeps the window from its frames
    // (layout after a resize, drawing), which go first whenever one is due.
    static constexpr int priority = GDK_PRIORITY_REDRAW + 1;

    // Reads at most `most` bytes of output and answers how many it took.
    using Turn = std::function<std::size_t(std::size_t most)>;

    // The one queue of the process.
    static OutputTurns& shared();

    OutputTurns() = default;
    ~OutputTurns();
    OutputTurns(const OutputTurns&) = delete;
    OutputTurns& operator=(const OutputTurns&) = delete;

    // Owner waits for its turn, behind everyone waiting already (once, however often it asks).
    void wait(const void* owner, Turn turn);
    void leave(const void* owner);
    bool waits(const void* owner) const;

    // A shown terminal took output or input just now: the hidden ones yield to it for a while.
    void shownBusy();
    // What the waiting terminals share in the next frame.
    std::size_t frameAllowance() const;

private:
    struct Waiting {
        const void* owner;
        Turn turn;
    };

    bool serve();

    std::deque<Waiting> waiting_;
    guint timer_ = 0;
    std::optional<gint64> shownBusyAt_; // monotonic microseconds
};

} // namespace lumvane
