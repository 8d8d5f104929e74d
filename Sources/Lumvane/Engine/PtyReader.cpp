/*
 * Moves bytes from the terminal to the main loop through one buffer under one lock, with two
 * eventfds as signals: the notifier tells the main loop there is something to take, the waker gets
 * the thread out of its poll. The thread sleeps on the condition variable while the buffer is
 * full, and in poll while the terminal has nothing to read. Each flag is set under the lock before
 * its signal is sent, so whoever wakes finds it set.
 */
#include "Lumvane/Engine/PtyReader.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace lumvane {

namespace {

constexpr std::size_t readSize = 64 * 1024;

void signalEvent(int fd) {
    const std::uint64_t one = 1;
    while (::write(fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void clearEvent(int fd) {
    std::uint64_t count = 0;
    while (::read(fd, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

} // namespace

PtyReader::PtyReader(int master, std::size_t capacity)
    : master_(master), capacity_(capacity), notifier_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      waker_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    buffer_.reserve(capacity);
    thread_ = std::thread([this] { run(); });
}

PtyReader::~PtyReader() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    // The thread may be asleep in either of two places, so both are woken. The eventfds close only
    // after the join, since the thread uses them until it returns.
    room_.notify_all();
    wake();
    thread_.join();
    close(notifier_);
    close(waker_);
}

PtyReader::Taken PtyReader::take(std::size_t most) {
    // Cleared before the buffer is looked at: bytes appended later signal again, whereas clearing
    // last could wipe the signal for bytes not yet taken.
    clearEvent(notifier_);
    Taken taken;
    {
        std::lock_guard guard(lock_);
        if (buffer_.size() <= most) {
            taken.bytes.swap(buffer_);
            buffer_.reserve(capacity_);
        } else {
            taken.bytes.assign(buffer_, 0, most);
            buffer_.erase(0, most);
            signalEvent(notifier_); // more is waiting
        }
        // Neither is told while bytes remain. A hang-up stays set for later calls; a drain is told
        // once.
        taken.hungUp = hungUp_ && buffer_.empty();
        taken.drained = drained_ && buffer_.empty();
        if (taken.drained)
            drained_ = false;
    }
    room_.notify_all();
    return taken;
}

void PtyReader::askForDrain() {
    {
        std::lock_guard guard(lock_);
        drainAsked_ = true;
    }
    wake();
}

void PtyReader::wake() const { signalEvent(waker_); }

// Called with the lock held.
void PtyReader::notify() { signalEvent(notifier_); }

void PtyReader::run() {
    std::string chunk(readSize, '\0');
    for (;;) {
        std::size_t room = 0;
        // Only a read that began after the drain was asked can tell that nothing is left: one
        // that found nothing just before may have been overtaken by the program's last words.
        bool drainAskedBeforeRead = false;
        {
            std::unique_lock guard(lock_);
            room_.wait(guard, [this] { return stopping_ || buffer_.size() < capacity_; });
            if (stopping_)
                return;
            // Only this thread adds bytes, so the room still holds once the lock is released: with
            // 10 KiB free, the read asks for 10 KiB at most.
            room = std::min(readSize, capacity_ - buffer_.size());
            drainAskedBeforeRead = drainAsked_;
        }
        const ssize_t n = ::read(master_, chunk.data(), room);
        if (n > 0) {
            std::lock_guard guard(lock_);
            buffer_.append(chunk.data(), static_cast<std::size_t>(n));
            notify();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            {
                std::lock_guard guard(lock_);
                if (drainAskedBeforeRead) {
                    drainAsked_ = false;
                    drained_ = true;
                    notify();
                }
            }
            // The waker keeps its count, so a wake sent before this poll still ends it at once.
            pollfd fds[2] = {{master_, POLLIN, 0}, {waker_, POLLIN, 0}};
            while (poll(fds, 2, -1) < 0 && errno == EINTR) {
            }
            if (fds[1].revents & POLLIN)
                clearEvent(waker_);
            continue;
        }
        // EIO (or end of file): the last holder of the terminal's other side is gone.
        std::lock_guard guard(lock_);
        hungUp_ = true;
        notify();
        return;
    }
}

} // namespace lumvane
