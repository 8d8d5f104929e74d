#include "LumvaneCore/Foundation/SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <vector>

using lumvane::SerialQueue;

TEST(SerialQueueTests, RunsItemsOneAtATimeInOrderAndDrainsWhenItGoes) {
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    // The first item waits until all twenty are queued, so the work it queues goes behind them
    // however slowly this thread queues them.
    std::promise<void> allQueued;
    const std::shared_future<void> queued = allQueued.get_future().share();
    {
        SerialQueue queue("app.lumvane.Lumvane.session-ending");
        EXPECT_EQ(queue.label(), "app.lumvane.Lumvane.session-ending");
        for (int item = 0; item < 20; ++item)
            queue.async([&, item] {
                if (item == 0)
                    queued.wait();
                if (running.fetch_add(1) != 0)
                    ++overlaps;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                order.push_back(item);
                // Work may queue more work without blocking.
                if (item == 0)
                    queue.async([&] { order.push_back(100); });
                running.fetch_sub(1);
            });
        allQueued.set_value();
    }
    std::vector<int> expected;
    for (int item = 0; item < 20; ++item)
        expected.push_back(item);
    expected.push_back(100);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(overlaps.load(), 0);
}
