#include "traps/datagram_queue.h"

namespace quenda {

void DatagramQueue::push(std::vector<QueuedDatagram>& datagrams)
{
    if (datagrams.empty())
        return;
    {
        const std::lock_guard lock(m_mutex);
        for (QueuedDatagram& datagram : datagrams) {
            if (m_bytes + datagram.bytes.size() > m_maxBytes) {
                ++m_dropped;
                continue;
            }
            m_bytes += datagram.bytes.size();
            m_waiting.push_back(std::move(datagram));
        }
    }
    datagrams.clear();
    m_arrived.notify_one();
}

std::vector<QueuedDatagram> DatagramQueue::takeAll(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    m_arrived.wait_for(lock, timeout, [this] { return !m_waiting.empty(); });
    std::vector<QueuedDatagram> taken;
    taken.swap(m_waiting);
    m_bytes = 0;
    return taken;
}

bool DatagramQueue::empty() const
{
    const std::lock_guard lock(m_mutex);
    return m_waiting.empty();
}

uint64_t DatagramQueue::droppedCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_dropped;
}

}  // namespace quenda
