/*
 * Rations trap events per second. admit() moves on to a new second once the time passes m_second,
 * then lets a trap through while its sender and the second's total are under the limits, and
 * otherwise counts it into a TrapBurst. Senders beyond the limit on distinct senders share
 * m_others. endSecond() moves every non-empty burst to m_ended and resets the counts, and
 * takeEnded() or takeAll() hand m_ended over.
 */
#include "history/trap_burst_counter.h"

#include <utility>

namespace quenda {
namespace {

std::int64_t secondOf(std::int64_t timeMs)
{
    // Rounds toward negative infinity: -1 ms falls in second -1, not in second 0 as plain division
    // would give.
    return timeMs >= 0 ? timeMs / 1000 : (timeMs - 999) / 1000;
}

}  // namespace

TrapBurstCounter::TrapBurstCounter(TrapBurstLimits limits) : m_limits(limits) {}

bool TrapBurstCounter::admit(const std::string& senderIp, std::int64_t timeMs)
{
    if (const std::int64_t second = secondOf(timeMs); second > m_second)
        startSecond(second);
    auto found = m_senders.find(senderIp);
    if (found == m_senders.end()) {
        if (m_senders.size() >= m_limits.senders) {
            count(m_others, timeMs);
            return false;
        }
        found = m_senders.emplace(senderIp, Sender{}).first;
        found->second.burst.senderIp = senderIp;
    }
    Sender& sender = found->second;
    if (sender.own < m_limits.perSender && m_own < m_limits.total) {
        ++sender.own;
        ++m_own;
        return true;
    }
    count(sender.burst, timeMs);
    return false;
}

std::vector<TrapBurst> TrapBurstCounter::takeEnded(std::int64_t nowMs)
{
    if (secondOf(nowMs) > m_second)
        endSecond();
    return std::exchange(m_ended, {});
}

std::vector<TrapBurst> TrapBurstCounter::takeAll()
{
    endSecond();
    return std::exchange(m_ended, {});
}

void TrapBurstCounter::startSecond(std::int64_t second)
{
    endSecond();
    m_second = second;
}

void TrapBurstCounter::endSecond()
{
    for (auto& [ip, sender] : m_senders)
        if (sender.burst.count > 0)
            m_ended.push_back(std::move(sender.burst));
    if (m_others.count > 0)
        m_ended.push_back(std::exchange(m_others, {}));
    m_senders.clear();
    m_own = 0;
}

void TrapBurstCounter::count(TrapBurst& burst, std::int64_t timeMs)
{
    if (burst.count++ == 0)
        burst.firstMs = timeMs;
    burst.lastMs = timeMs;
}

}  // namespace quenda
