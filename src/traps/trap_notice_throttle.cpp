/*
 * Holds incoming notices and turns them into at most one notification per quiet period. arrive()
 * adds each burst to the held list and shows it at once unless the period since the last
 * notification is still running. flush() shows what is held once flushDueAt() is reached. Both go
 * through show(), which restarts the period.
 */
#include "traps/trap_notice_throttle.h"

#include <utility>

namespace quenda {

std::optional<TrapNotice> TrapNoticeThrottle::arrive(const std::vector<TrapNotice>& burst, int64_t nowMs)
{
    if (burst.empty())
        return std::nullopt;
    m_held.insert(m_held.end(), burst.begin(), burst.end());
    // Held notices go out with the new burst: with quietMs 5000 and the last notification at 1000,
    // a burst at 3000 is held and a burst at 6000 shows both.
    if (m_lastShown && nowMs - *m_lastShown < m_quietMs)
        return std::nullopt;
    return show(std::exchange(m_held, {}), nowMs);
}

std::optional<int64_t> TrapNoticeThrottle::flushDueAt() const
{
    if (m_held.empty())
        return std::nullopt;
    return m_lastShown ? *m_lastShown + m_quietMs : 0;
}

std::optional<TrapNotice> TrapNoticeThrottle::flush(int64_t nowMs)
{
    const std::optional<int64_t> due = flushDueAt();
    if (!due || nowMs < *due)
        return std::nullopt;
    return show(std::exchange(m_held, {}), nowMs);
}

std::optional<TrapNotice> TrapNoticeThrottle::show(std::vector<TrapNotice> notices, int64_t nowMs)
{
    m_lastShown = nowMs;
    // Three held notices become "3 new traps" with the newest one's title and body.
    if (notices.size() == 1)
        return notices.front();
    const TrapNotice& newest = notices.back();
    return TrapNotice{std::to_string(notices.size()) + " new traps", "Newest: " + newest.title + ": " + newest.body};
}

}  // namespace quenda
