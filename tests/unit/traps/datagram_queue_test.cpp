/*
 * Checks a bounded queue of received datagrams, each kept with its four-byte IPv4 sender. Pushes
 * keep their order, and takeAll moves everything queued into a DatagramBatch in one step. The
 * bound is counted in DatagramBatch::cost units, which include a per-datagram header. A refused
 * push is counted and the queue is left unchanged. A taker that waits with a time-out is woken by
 * a push followed by notify.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "traps/datagram_queue.h"

namespace quenda {
namespace {

std::vector<uint8_t> bytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Holds a plain copy of one taken datagram, so whole results can be compared with EXPECT_EQ.
struct Taken {
    std::array<uint8_t, 4> source;
    std::string bytes;
    bool operator==(const Taken&) const = default;
};

std::vector<Taken> takeAll(DatagramQueue& queue)
{
    DatagramBatch batch;
    // A zero time-out means the helper never waits; on an empty queue it gives an empty list.
    queue.takeAll(batch, std::chrono::milliseconds(0));
    std::vector<Taken> taken;
    batch.forEach([&](const QueuedDatagram& datagram) {
        taken.push_back({datagram.sourceAddress, std::string(datagram.bytes.begin(), datagram.bytes.end())});
    });
    return taken;
}

TEST(DatagramQueue, DatagramsComeBackInOrderWithTheirSenders)
{
    DatagramQueue queue(1024);
    EXPECT_TRUE(queue.push({127, 0, 0, 1}, bytesOf("first")));
    // A datagram with no payload is still queued and comes back as empty text.
    EXPECT_TRUE(queue.push({127, 0, 0, 2}, bytesOf("")));
    EXPECT_TRUE(queue.push({10, 1, 2, 3}, bytesOf("third one")));
    EXPECT_FALSE(queue.empty());
    EXPECT_EQ(takeAll(queue), (std::vector<Taken>{{{127, 0, 0, 1}, "first"}, {{127, 0, 0, 2}, ""}, {{10, 1, 2, 3}, "third one"}}));
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(takeAll(queue), std::vector<Taken>{});
}

TEST(DatagramQueue, TheBoundCountsHeadersAndDropsAreCounted)
{
    // Room for two datagrams of ten bytes with their headers, not for a third, whatever its size.
    DatagramQueue queue(2 * DatagramBatch::cost(10) + DatagramBatch::kHeaderBytes - 1);
    const std::vector<uint8_t> ten(10, 7);
    EXPECT_TRUE(queue.push({127, 0, 0, 1}, ten));
    EXPECT_TRUE(queue.push({127, 0, 0, 1}, ten));
    EXPECT_FALSE(queue.push({127, 0, 0, 1}, {}));
    EXPECT_FALSE(queue.push({127, 0, 0, 1}, ten));
    // Both refused pushes count, the empty one included.
    EXPECT_EQ(queue.droppedCount(), 2u);
    EXPECT_EQ(takeAll(queue).size(), 2u);
    // Taking makes room again; the count of drops stays.
    EXPECT_TRUE(queue.push({127, 0, 0, 1}, ten));
    EXPECT_EQ(queue.droppedCount(), 2u);
}

TEST(DatagramQueue, ATakerWaitingIsWokenByAPush)
{
    DatagramQueue queue(1024);
    // The push may happen before or after the taker starts waiting; the test expects the datagram
    // in both orders.
    std::thread pusher([&] {
        queue.push({127, 0, 0, 1}, bytesOf("late"));
        queue.notify();
    });
    DatagramBatch batch;
    // Waits for the push (the time-out only bounds a failing run).
    queue.takeAll(batch, std::chrono::seconds(10));
    pusher.join();
    // bytes() reports the batch's total cost: the four bytes of "late" plus one header.
    EXPECT_EQ(batch.bytes(), DatagramBatch::cost(4));
}

}  // namespace
}  // namespace quenda
