/*
 * Wraps a UDP socket for the trap port. open creates and binds it, asking for a 16 MiB receive
 * buffer and for drop counts. receive polls once, then reads a whole batch with one recvmmsg call
 * into the preallocated buffers. Each datagram's data points into slot i of m_buffers, so the
 * views from one receive are overwritten by the next. Drop counts carried in control messages
 * raise m_systemDrops.
 */
#include "traps/trap_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>

namespace quenda {

// One kMaxDatagram slot per batch entry, 64 × 65536 bytes (4 MiB), allocated once.
TrapSocket::TrapSocket()
    : m_buffers(static_cast<size_t>(kBatchSize) * kMaxDatagram), m_controls(kBatchSize)
{
    m_received.reserve(kBatchSize);
}

TrapSocket::~TrapSocket()
{
    close();
}

TrapSocket::OpenError TrapSocket::open(uint16_t port)
{
    // Reopening closes any earlier descriptor and restarts the drop count from zero.
    close();
    m_systemDrops = 0;
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return OpenError::Socket;
    // A privileged process may pass the system limit; otherwise the limit caps the request.
    int wanted = kWantedReceiveBuffer;
    if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUFFORCE, &wanted, sizeof wanted) != 0)
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &wanted, sizeof wanted);
    // The size read back is what the system granted, which may differ from the request.
    socklen_t size = sizeof m_receiveBuffer;
    ::getsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &m_receiveBuffer, &size);
    // Every datagram read then carries the count of datagrams the system dropped so far.
    const int on = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    // On a failed bind the socket is closed, so m_fd is back at -1 and receive returns nothing.
    if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close();
        return OpenError::Bind;
    }
    return OpenError::None;
}

void TrapSocket::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

const std::vector<TrapSocket::Datagram>& TrapSocket::receive(int timeoutMs)
{
    m_received.clear();
    if (m_fd < 0)
        return m_received;
    pollfd waiting{m_fd, POLLIN, 0};
    // A timeout or a poll error returns an empty list; a negative timeoutMs waits without limit,
    // and zero does not wait.
    if (::poll(&waiting, 1, timeoutMs) <= 0)
        return m_received;

    std::array<mmsghdr, kBatchSize> headers{};
    std::array<iovec, kBatchSize> vectors{};
    std::array<sockaddr_in, kBatchSize> sources{};
    // The headers live on the stack and are rebuilt on each call; msg_namelen and msg_controllen
    // must be reset because the receive call overwrites them.
    for (size_t i = 0; i < kBatchSize; ++i) {
        vectors[i] = {m_buffers.data() + i * kMaxDatagram, kMaxDatagram};
        headers[i].msg_hdr.msg_iov = &vectors[i];
        headers[i].msg_hdr.msg_iovlen = 1;
        headers[i].msg_hdr.msg_name = &sources[i];
        headers[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
        headers[i].msg_hdr.msg_control = m_controls[i].bytes.data();
        headers[i].msg_hdr.msg_controllen = m_controls[i].bytes.size();
    }
    // MSG_DONTWAIT takes only the datagrams already queued, up to 64; on error count is -1, the
    // loop does not run and the list stays empty.
    const int count = ::recvmmsg(m_fd, headers.data(), kBatchSize, MSG_DONTWAIT, nullptr);
    for (int i = 0; i < count; ++i) {
        msghdr& message = headers[static_cast<size_t>(i)].msg_hdr;
        for (cmsghdr* control = CMSG_FIRSTHDR(&message); control; control = CMSG_NXTHDR(&message, control)) {
            if (control->cmsg_level == SOL_SOCKET && control->cmsg_type == SO_RXQ_OVFL) {
                uint32_t dropped = 0;
                std::memcpy(&dropped, CMSG_DATA(control), sizeof dropped);
                // The count only grows; it wraps after four thousand million drops.
                if (dropped > m_systemDrops)
                    m_systemDrops = dropped;
            }
        }
        Datagram datagram;
        std::memcpy(datagram.sourceAddress.data(), &sources[static_cast<size_t>(i)].sin_addr, 4);
        datagram.data = m_buffers.data() + static_cast<size_t>(i) * kMaxDatagram;
        // msg_len is the number of bytes this datagram filled in its slot.
        datagram.size = headers[static_cast<size_t>(i)].msg_len;
        m_received.push_back(datagram);
    }
    return m_received;
}

}  // namespace quenda
