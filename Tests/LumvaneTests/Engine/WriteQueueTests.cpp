#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "Lumvane/Engine/WriteQueue.h"

namespace lumvane {
namespace {

// A program's side of the terminal that takes a few bytes per write, then is full.
struct Reader {
    std::string received;
    std::vector<int> answers; // per call: bytes it takes, or -errno
    std::size_t call = 0;

    WriteQueue::Writer writer() {
        return [this](const char* bytes, std::size_t size) -> ssize_t {
            const int answer = call < answers.size() ? answers[call++] : -EAGAIN;
            if (answer < 0) {
                errno = -answer;
                return -1;
            }
            const auto taken = std::min<std::size_t>(size, static_cast<std::size_t>(answer));
            received.append(bytes, taken);
            return static_cast<ssize_t>(taken);
        };
    }
};

TEST(WriteQueueTests, KeepsOrderAcrossPartialAndRefusedWrites) {
    WriteQueue queue;
    Reader reader;
    reader.answers = {3, -EINTR, 2, -EAGAIN};
    queue.push("hello ");
    queue.push("world");
    EXPECT_EQ(queue.flush(reader.writer()), WriteQueue::Flush::blocked);
    EXPECT_EQ(reader.received, "hello");
    EXPECT_EQ(queue.pending(), 6u);

    queue.push("!");
    reader.answers.insert(reader.answers.end(), {4, 100});
    EXPECT_EQ(queue.flush(reader.writer()), WriteQueue::Flush::drained);
    EXPECT_EQ(reader.received, "hello world!");
    EXPECT_TRUE(queue.empty());
}

TEST(WriteQueueTests, KeepsEveryByteOfALongInputGivenInPieces) {
    WriteQueue queue;
    Reader reader;
    std::string sent;
    for (int i = 0; i < 2000; ++i) {
        const std::string piece = std::to_string(i) + ",";
        sent += piece;
        queue.push(piece);
        reader.answers = {7, -EAGAIN};
        reader.call = 0;
        queue.flush(reader.writer());
    }
    reader.answers = {1 << 20};
    reader.call = 0;
    EXPECT_EQ(queue.flush(reader.writer()), WriteQueue::Flush::drained);
    EXPECT_EQ(reader.received, sent);
}

TEST(WriteQueueTests, DropsWhatIsPendingOnlyWhenTheOtherSideIsGone) {
    WriteQueue queue;
    Reader reader;
    reader.answers = {2, -EIO};
    queue.push("abcdef");
    EXPECT_EQ(queue.flush(reader.writer()), WriteQueue::Flush::closed);
    EXPECT_EQ(reader.received, "ab");
    EXPECT_TRUE(queue.empty());
}

// A program that asks without reading: its replies stop at the limit, each one whole or not at
// all, while typed input keeps coming, in order; once it reads, the room comes back.
TEST(WriteQueueTests, BoundsRepliesButNeverInput) {
    WriteQueue queue;
    Reader reader;
    const std::string reply = "\x1b[?6c";
    std::size_t kept = 0;
    while (queue.push(reply, WriteQueue::Origin::reply))
        ++kept;
    EXPECT_EQ(kept, WriteQueue::replyLimit / reply.size());
    EXPECT_EQ(queue.pendingReplies(), kept * reply.size());
    const std::string typed(3 << 20, 't'); // far beyond the replies' limit
    EXPECT_TRUE(queue.push(typed));
    EXPECT_FALSE(queue.push(reply, WriteQueue::Origin::reply));

    // Half the replies go out: half the room is back, and a reply now waits behind the input.
    reader.answers = {static_cast<int>(kept / 2 * reply.size())};
    EXPECT_EQ(queue.flush(reader.writer()), WriteQueue::Flush::blocked);
    EXPECT_EQ(queue.pendingReplies(), (kept - kept / 2) * reply.size());
    EXPECT_TRUE(queue.push(reply, WriteQueue::Origin::reply));
    EXPECT_TRUE(queue.push("!"));

    reader.answers = {1 << 30};
    reader.call = 0;
    EXPECT_EQ(queue.flush(reader.writer()), WriteQueue::Flush::drained);
    std::string expected;
    for (std::size_t i = 0; i < kept; ++i)
        expected += reply;
    expected += typed + reply + "!";
    EXPECT_EQ(reader.received, expected);
    EXPECT_EQ(queue.pendingReplies(), 0u);
}

} // namespace
} // namespace lumvane
