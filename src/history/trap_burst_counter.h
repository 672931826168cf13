#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quenda {

// How many traps of one second get history events of their own. The rest are counted, so a
// trap storm costs the receiver a counter per trap and leaves a few events a second instead of
// pushing the rest of the history (settings changes, reboots) out of its retention.
struct TrapBurstLimits {
    int perSender = 10;         // own events per sender and second
    int total = 100;            // own events per second, all senders together
    std::size_t senders = 256;  // senders counted one by one per second; the others share one count
};

// The traps of one second that got no event of their own: from senderIp (empty: from the
// senders beyond TrapBurstLimits::senders), count of them, arriving from firstMs to lastMs.
struct TrapBurst {
    std::string senderIp;
    std::int64_t count = 0;
    std::int64_t firstMs = 0;
    std::int64_t lastMs = 0;
};

// Decides, trap by trap, which traps are recorded one by one, and counts the others per sender
// and second (UTC).
class TrapBurstCounter final {
public:
    explicit TrapBurstCounter(TrapBurstLimits limits = {});

    // A trap from senderIp at timeMs: true when it gets an event of its own, false when it was
    // counted into its sender's burst. A time earlier than the current second counts in it.
    bool admit(const std::string& senderIp, std::int64_t timeMs);
    // The bursts of the seconds before the one of nowMs, the oldest second's first.
    std::vector<TrapBurst> takeEnded(std::int64_t nowMs);
    // Every burst, the current second's included (when the receiver stops).
    std::vector<TrapBurst> takeAll();

private:
    struct Sender {
        int own = 0;
        TrapBurst burst;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    void startSecond(std::int64_t second);
    void endSecond();
    static void count(TrapBurst& burst, std::int64_t timeMs);

    const TrapBurstLimits m_limits;
    std::int64_t m_second = 0;
    int m_own = 0;
    std::unordered_map<std::string, Sender, Hash, std::equal_to<>> m_senders;
    TrapBurst m_others;
    std::vector<TrapBurst> m_ended;
};

}  // namespace quenda
