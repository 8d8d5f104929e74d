#include "LumvaneCore/Foundation/SerialQueue.h"

#include <pthread.h>

namespace lumvane {

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)), worker_([this] { run(); }) {
    // Thread names hold 15 bytes: the label's last part ("session-ending") says which queue it is.
    const std::size_t dot = label_.rfind('.');
    const std::string name = label_.substr(dot == std::string::npos ? 0 : dot + 1, 15);
    ::pthread_setname_np(worker_.native_handle(), name.c_str());
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    ready_.notify_one();
    worker_.join();
}

void SerialQueue::async(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        items_.push_back(std::move(work));
    }
    ready_.notify_one();
}

void SerialQueue::run() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock<std::mutex> hold(lock_);
            ready_.wait(hold, [this] { return stopping_ || !items_.empty(); });
            if (items_.empty())
                return; // stopping, and nothing is left to run
            work = std::move(items_.front());
            items_.pop_front();
        }
        work(); // never under the lock, so work may queue more work
    }
}

} // namespace lumvane
