#pragma once

#include <string>
#include <string_view>

namespace lumvane {

// The advisory lock one running program holds on its state folder, so that a second program on
// the same folder finds it taken instead of overwriting the first one's files. The lock is the
// system's (flock) on a file in the folder: it goes with the process however that ends, so a
// crash never leaves it behind.
class StateLock {
public:
    static constexpr std::string_view fileName = "instance.lock";

    enum class Outcome {
        taken,     // this value holds the lock until it goes
        held,      // another program holds it
        unusable,  // the lock file cannot be made or opened; nothing is held
    };

    // Tries once, without waiting; the folder is made when missing.
    explicit StateLock(const std::string& folder);
    ~StateLock();
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;

    Outcome outcome() const { return outcome_; }

private:
    int descriptor_ = -1;
    Outcome outcome_ = Outcome::unusable;
};

} // namespace lumvane
