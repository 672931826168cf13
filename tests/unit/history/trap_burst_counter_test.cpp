// Which traps of a storm get history events of their own, and how the others are counted per
// sender and second.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "history/trap_burst_counter.h"

namespace quenda {
namespace {

// One received trap: the sender's address and its time in milliseconds.
struct Trap {
    std::string ip;
    std::int64_t timeMs;
};

// Builds count traps from one sender, stepMs apart starting at fromMs; a step of 0 puts them all
// in the same millisecond.
std::vector<Trap> repeated(const std::string& ip, int count, std::int64_t fromMs, std::int64_t stepMs)
{
    std::vector<Trap> traps;
    for (int i = 0; i < count; ++i)
        traps.push_back({ip, fromMs + i * stepMs});
    return traps;
}

// Concatenates the parts in order, so admit sees their traps in that order.
std::vector<Trap> joined(std::initializer_list<std::vector<Trap>> parts)
{
    std::vector<Trap> traps;
    for (const auto& part : parts)
        traps.insert(traps.end(), part.begin(), part.end());
    return traps;
}

// Sort key for comparing bursts. The order takeAll returns is not relied on, so both sides are
// sorted by first time, then sender, count and last time.
auto key(const TrapBurst& burst)
{
    return std::tie(burst.firstMs, burst.senderIp, burst.count, burst.lastMs);
}

TEST(TrapBurstCounter, OwnEventsAndCountedBursts)
{
    const std::int64_t t = 1'797'000'000'000;  // a whole second
    // Twenty senders each send ten traps in a single millisecond, sender s at t + s.
    std::vector<Trap> twentySenders;
    for (int s = 0; s < 20; ++s)
        for (const Trap& trap : repeated("127.0.1." + std::to_string(s), 10, t + s, 0))
            twentySenders.push_back(trap);
    struct Case {
        const char* name;
        TrapBurstLimits limits;
        std::vector<Trap> traps;
        int own;
        std::vector<TrapBurst> bursts;  // in the order of their first trap
    };
    const Case cases[] = {
        {"one a second: each its own", {}, repeated("127.0.0.5", 30, t, 1000), 30, {}},
        {"a storm second: ten own, the rest counted",
         {}, repeated("127.0.0.5", 25, t, 10), 10, {{"127.0.0.5", 15, t + 100, t + 240}}},
        {"the quota comes back each second",
         {}, joined({repeated("127.0.0.5", 12, t, 1), repeated("127.0.0.5", 12, t + 1000, 1)}), 20,
         {{"127.0.0.5", 2, t + 10, t + 11}, {"127.0.0.5", 2, t + 1010, t + 1011}}},
        {"senders are counted apart",
         {}, joined({repeated("127.0.0.5", 11, t, 1), repeated("127.0.0.6", 13, t + 100, 1)}), 20,
         {{"127.0.0.5", 1, t + 10, t + 10}, {"127.0.0.6", 3, t + 110, t + 112}}},
        {"at most total own events a second",
         {}, twentySenders, 100,
         [&] {
             std::vector<TrapBurst> expected;
             for (int s = 10; s < 20; ++s)
                 expected.push_back({"127.0.1." + std::to_string(s), 10, t + s, t + s});
             return expected;
         }()},
        {"senders beyond the limit share one count",
         {2, 100, 2},
         joined({repeated("127.0.0.5", 3, t, 1), repeated("127.0.0.6", 1, t + 10, 0),
                 repeated("127.0.0.7", 2, t + 20, 1), repeated("127.0.0.8", 1, t + 30, 0)}),
         3, {{"127.0.0.5", 1, t + 2, t + 2}, {"", 3, t + 20, t + 30}}},
        {"a clock set back counts in the current second",
         {1, 100, 256}, joined({repeated("127.0.0.5", 1, t + 5000, 0), repeated("127.0.0.5", 2, t, 1)}), 1,
         {{"127.0.0.5", 2, t, t + 1}}},
    };
    for (const Case& c : cases) {
        // Each case starts a fresh counter; admit returns true when the trap gets a history event
        // of its own.
        TrapBurstCounter counter(c.limits);
        int own = 0;
        for (const Trap& trap : c.traps)
            own += counter.admit(trap.ip, trap.timeMs) ? 1 : 0;
        EXPECT_EQ(own, c.own) << c.name;
        std::vector<TrapBurst> bursts = counter.takeAll();
        std::sort(bursts.begin(), bursts.end(), [](const auto& a, const auto& b) { return key(a) < key(b); });
        ASSERT_EQ(bursts.size(), c.bursts.size()) << c.name;
        for (size_t i = 0; i < bursts.size(); ++i)
            EXPECT_EQ(key(bursts[i]), key(c.bursts[i])) << c.name << ", burst " << i;
        // takeAll empties the counter, so a second call finds nothing.
        EXPECT_TRUE(counter.takeAll().empty()) << c.name;
    }
}

TEST(TrapBurstCounter, ASecondsBurstIsTakenOnceTheSecondHasEnded)
{
    const std::int64_t t = 1'797'000'000'000;
    // Limits {1, 100, 256} allow one own event per sender a second.
    TrapBurstCounter counter({1, 100, 256});
    EXPECT_TRUE(counter.admit("127.0.0.5", t + 100));
    EXPECT_FALSE(counter.admit("127.0.0.5", t + 200));
    EXPECT_FALSE(counter.admit("127.0.0.5", t + 300));
    // A second's burst is handed out only once the given time reaches the next second boundary, t
    // + 1000 here, and only once.
    EXPECT_TRUE(counter.takeEnded(t + 999).empty());
    const std::vector<TrapBurst> ended = counter.takeEnded(t + 1000);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(key(ended[0]), key(TrapBurst{"127.0.0.5", 2, t + 200, t + 300}));
    EXPECT_TRUE(counter.takeEnded(t + 1500).empty());
    // The next second starts with its own quota.
    EXPECT_TRUE(counter.admit("127.0.0.5", t + 1600));
}

}  // namespace
}  // namespace quenda
