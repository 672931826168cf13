#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <span>
#include <vector>

namespace quenda {

// A datagram as the queue hands it back: the sender's IPv4 address as its four bytes and a
// view of the datagram's bytes inside the batch that holds it.
struct QueuedDatagram {
    std::array<uint8_t, 4> sourceAddress{};
    std::span<const uint8_t> bytes;
};

// Datagrams packed one after the other into one reused byte buffer: a short header (size and
// sender address) and the datagram's bytes. Appending or walking costs no allocation once the
// buffer has grown.
class DatagramBatch final {
public:
    static constexpr size_t kHeaderBytes = 8;

    // What a datagram of that size costs in a batch.
    static constexpr size_t cost(size_t datagramBytes) { return kHeaderBytes + datagramBytes; }

    void append(const std::array<uint8_t, 4>& sourceAddress, std::span<const uint8_t> bytes);
    size_t bytes() const { return m_bytes.size(); }
    bool empty() const { return m_bytes.empty(); }
    void clear() { m_bytes.clear(); }
    void reserve(size_t bytes) { m_bytes.reserve(bytes); }
    void swap(DatagramBatch& other) noexcept { m_bytes.swap(other.m_bytes); }

    // Calls visit(const QueuedDatagram&) for every datagram, oldest first.
    template <typename Visit>
    void forEach(Visit&& visit) const
    {
        size_t at = 0;
        while (at + kHeaderBytes <= m_bytes.size()) {
            uint32_t size = 0;
            QueuedDatagram datagram;
            std::memcpy(&size, m_bytes.data() + at, sizeof size);
            std::memcpy(datagram.sourceAddress.data(), m_bytes.data() + at + 4, 4);
            at += kHeaderBytes;
            datagram.bytes = std::span<const uint8_t>(m_bytes.data() + at, size);
            at += size;
            visit(datagram);
        }
    }

private:
    std::vector<uint8_t> m_bytes;
};

// Datagrams read from the socket, waiting to be decoded. The socket's reader only copies into
// it, so a burst is taken off the socket as fast as it arrives and decoded afterwards. The
// bound counts everything a waiting datagram costs (its bytes and its header); past it
// datagrams are dropped and counted instead of growing without end. The memory held is at
// most twice the bound: the batch being filled and the batch being decoded.
class DatagramQueue final {
public:
    explicit DatagramQueue(size_t maxBytes);

    // Adds the datagram unless the bound is reached; false when it was dropped.
    bool push(const std::array<uint8_t, 4>& sourceAddress, std::span<const uint8_t> bytes);
    // Wakes the taker after a run of pushes.
    void notify();
    // Swaps everything waiting into the (emptied) batch, after waiting at most the time-out
    // for something to arrive.
    void takeAll(DatagramBatch& into, std::chrono::milliseconds timeout);
    bool empty() const;
    uint64_t droppedCount() const { return m_dropped.load(std::memory_order_relaxed); }

private:
    const size_t m_maxBytes;
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    DatagramBatch m_waiting;
    std::atomic<uint64_t> m_dropped{0};
};

}  // namespace quenda
