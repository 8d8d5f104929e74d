#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace lumvane {

// Work items run one after another, in the order they were queued, on one worker thread of the
// queue's own. Going away, the queue runs what is still queued and then stops its thread.
class SerialQueue {
public:
    explicit SerialQueue(std::string label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    // Queues the work and returns at once.
    void async(std::function<void()> work);
    const std::string& label() const { return label_; }

private:
    void run();

    const std::string label_;
    std::mutex lock_; // guards items_ and stopping_
    std::condition_variable ready_;
    std::deque<std::function<void()>> items_;
    bool stopping_ = false;
    std::thread worker_; // last: it starts once everything above exists
};

} // namespace lumvane
