#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quenda {

// One desktop notification about traps.
struct TrapNotice {
    std::string title;
    std::string body;

    bool operator==(const TrapNotice&) const = default;
};

// At most one notification per quiet period, so that a trap storm is one notification every
// few seconds rather than one per trap: a burst that arrives while the period since the last
// notification runs is held, and when the period ends the held traps are told in one
// notification (the trap itself when one was held, else their count and the newest).
class TrapNoticeThrottle final {
public:
    explicit TrapNoticeThrottle(int64_t quietMs = 5000) : m_quietMs(quietMs) {}

    // A burst of new traps (oldest first) at nowMs (monotonic): what to show now, if anything.
    std::optional<TrapNotice> arrive(const std::vector<TrapNotice>& burst, int64_t nowMs);
    // When traps are held: the time at which flush() tells them.
    std::optional<int64_t> flushDueAt() const;
    // The notification of the held traps once their time has come.
    std::optional<TrapNotice> flush(int64_t nowMs);

    int64_t quietMs() const { return m_quietMs; }

private:
    std::optional<TrapNotice> show(std::vector<TrapNotice> notices, int64_t nowMs);

    int64_t m_quietMs;
    std::optional<int64_t> m_lastShown;
    std::vector<TrapNotice> m_held;
};

}  // namespace quenda
