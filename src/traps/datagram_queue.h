#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace quenda {

struct QueuedDatagram {
    std::string sourceAddress;
    std::vector<uint8_t> bytes;
};

// Datagrams read from the socket, waiting to be decoded. The socket's reader only copies into
// it, so a burst is taken off the socket as fast as it arrives and decoded afterwards; past
// the byte limit datagrams are dropped (and counted) instead of growing without end.
class DatagramQueue final {
public:
    explicit DatagramQueue(size_t maxBytes) : m_maxBytes(maxBytes) {}

    void push(std::vector<QueuedDatagram>& datagrams);
    // Everything waiting, after waiting at most the time-out for something to arrive.
    std::vector<QueuedDatagram> takeAll(std::chrono::milliseconds timeout);
    bool empty() const;
    uint64_t droppedCount() const;

private:
    const size_t m_maxBytes;
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<QueuedDatagram> m_waiting;
    size_t m_bytes = 0;
    uint64_t m_dropped = 0;
};

}  // namespace quenda
