/*
 * Packs received datagrams into one mutex-guarded byte buffer, up to a byte bound. The consumer
 * takes the whole buffer at once by swapping it with its own batch.
 */
#include "traps/datagram_queue.h"

namespace quenda {

void DatagramBatch::append(const std::array<uint8_t, 4>& sourceAddress, std::span<const uint8_t> bytes)
{
    // Header layout: the size as four bytes in host order at offset 0, the sender's address at 4,
    // then the bytes; a 100-byte datagram takes 108.
    const auto size = static_cast<uint32_t>(bytes.size());
    const size_t at = m_bytes.size();
    m_bytes.resize(at + kHeaderBytes + bytes.size());
    std::memcpy(m_bytes.data() + at, &size, sizeof size);
    std::memcpy(m_bytes.data() + at + 4, sourceAddress.data(), 4);
    if (!bytes.empty())
        std::memcpy(m_bytes.data() + at + kHeaderBytes, bytes.data(), bytes.size());
}

DatagramQueue::DatagramQueue(size_t maxBytes) : m_maxBytes(maxBytes)
{
    // Reserved once, so the buffer never grows past the bound by doubling; pages are only
    // touched as datagrams arrive.
    m_waiting.reserve(maxBytes);
}

bool DatagramQueue::push(const std::array<uint8_t, 4>& sourceAddress, std::span<const uint8_t> bytes)
{
    const std::lock_guard lock(m_mutex);
    // The header counts toward the bound: with a bound of 1000 and 900 bytes waiting, a 100-byte
    // datagram costing 108 is dropped.
    if (m_waiting.bytes() + DatagramBatch::cost(bytes.size()) > m_maxBytes) {
        m_dropped.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    m_waiting.append(sourceAddress, bytes);
    return true;
}

void DatagramQueue::notify()
{
    m_arrived.notify_one();
}

void DatagramQueue::takeAll(DatagramBatch& into, std::chrono::milliseconds timeout)
{
    // Clearing keeps the caller's capacity, which the queue fills after the swap.
    into.clear();
    std::unique_lock lock(m_mutex);
    // Returns on the time-out even when nothing arrived; the swap then hands back an empty batch.
    m_arrived.wait_for(lock, timeout, [this] { return !m_waiting.empty(); });
    m_waiting.swap(into);
}

bool DatagramQueue::empty() const
{
    const std::lock_guard lock(m_mutex);
    return m_waiting.empty();
}

}  // namespace quenda
