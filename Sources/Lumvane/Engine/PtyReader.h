#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace lumvane {

// Reads a pseudo-terminal's master on a thread of its own into a buffer of at most `capacity`
// bytes, and the main loop takes from it. The program's output keeps flowing through the kernel
// while the main loop feeds the emulator, instead of the two taking turns; the buffer bounds what
// is held, and a full buffer stops the reading (the program then waits on its terminal).
// Only the terminal view uses it.
class PtyReader {
public:
    struct Taken {
        std::string bytes;
        bool hungUp = false;  // no one holds the terminal's other side any more; nothing follows
        bool drained = false; // everything written before the drain was asked for has been taken
    };

    PtyReader(int master, std::size_t capacity);
    ~PtyReader(); // stops the thread before the descriptor may be closed
    PtyReader(const PtyReader&) = delete;
    PtyReader& operator=(const PtyReader&) = delete;

    // A descriptor that is readable while there is something to take.
    int notifier() const { return notifier_; }

    // Up to `most` bytes, oldest first. Called on the main thread.
    Taken take(std::size_t most);

    // The program has exited: report `drained` once what it wrote has been read and taken.
    void askForDrain();

private:
    void run();
    void notify();
    void wake() const;

    const int master_;
    const std::size_t capacity_;
    int notifier_ = -1;
    int waker_ = -1;

    std::mutex lock_;
    std::condition_variable room_;
    std::string buffer_;
    bool stopping_ = false;
    bool hungUp_ = false;
    bool drainAsked_ = false;
    bool drained_ = false;

    std::thread thread_;
};

} // namespace lumvane
