/*
 * Takes a non-blocking exclusive flock on a file in the state folder when constructed, and gives
 * it up by closing the descriptor when destroyed. The outcome is settled once, in the constructor.
 */
#include "LumvaneCore/State/StateLock.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lumvane {

StateLock::StateLock(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = folder + "/" + std::string(fileName);
    descriptor_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor_ < 0)
        return;
    int result = 0;
    do
        result = ::flock(descriptor_, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        outcome_ = Outcome::taken;
        return;
    }
    // errno has to be read before close, which may overwrite it.
    outcome_ = errno == EWOULDBLOCK ? Outcome::held : Outcome::unusable;
    ::close(descriptor_);
    // Keeps the destructor from closing the same descriptor number twice.
    descriptor_ = -1;
}

StateLock::~StateLock() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

} // namespace lumvane
