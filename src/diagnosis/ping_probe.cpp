/*
 * Sends one ICMP echo request without blocking and reports the outcome once through finished().
 * start opens a raw ICMP socket or, failing that, an ICMP datagram socket, sends a request built
 * from process-wide identifier and sequence counters, records in m_expected the bytes a matching
 * reply must carry, and arms a read notifier and a single-shot timeout. readReplies drains the
 * socket, skipping packets that do not match; whichever comes first of a matching reply, the
 * timeout or a socket error goes through finish, which stops the timer, closes the socket and
 * emits.
 */
#include "diagnosis/ping_probe.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quenda {

namespace {

// Room for an IPv4 header of up to 60 bytes plus the 48-byte echo with much to spare; recv cuts a
// longer datagram to this size.
constexpr size_t kReadSize = 324;

// The identifier and sequence counters of the process: first value 1, one more per echo.
uint16_t nextIdentifier()
{
    // Both counters wrap from 65535 to 0.
    static std::atomic<uint16_t> counter{0};
    return ++counter;
}

uint16_t nextSequence()
{
    static std::atomic<uint16_t> counter{0};
    return ++counter;
}

// Milliseconds since the first call in the process, cut to 32 bits; the value only goes into the
// request's payload.
uint32_t tickCount()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return static_cast<uint32_t>(clock.elapsed());
}

}  // namespace

PingProbe::PingProbe(QObject* parent) : QObject(parent)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] { finish(Outcome::TimedOut); });
}

PingProbe::~PingProbe()
{
    closeSocket();
}

void PingProbe::closeSocket()
{
    m_notifier.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void PingProbe::start(quint32 target, int timeoutMs)
{
    // Closing first lets a repeated start drop the earlier socket and notifier; m_timeout.start
    // below restarts any pending timeout.
    closeSocket();
    m_raw = true;
    m_fd = ::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (m_fd < 0) {
        m_raw = false;
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    }
    if (m_fd < 0) {
        // finished() can be emitted from inside start(), here and after a failed send, so a caller
        // must connect before calling start.
        finish(Outcome::SocketError);
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(target);
    // Kept in network byte order, the form a reply's IPv4 header carries its source in.
    std::memcpy(m_expected.target.data(), &address.sin_addr.s_addr, 4);

    const uint16_t identifier = nextIdentifier();
    const uint16_t sequence = nextSequence();
    auto request = buildEchoRequest(identifier, sequence, tickCount());
    if (!m_raw) {
        // The kernel writes the socket's own identifier into the request and passes up only
        // the replies from the connected target that carry it; ours is asked for, and what
        // was used is read back once the request has left.
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(identifier);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    if (::sendto(m_fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address) !=
        static_cast<ssize_t>(request.size())) {
        finish(Outcome::SocketError);
        return;
    }
    if (!m_raw) {
        sockaddr_in local{};
        socklen_t size = sizeof local;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &size);
        // On the datagram socket the local port is the identifier the kernel really used; it
        // overwrites bytes 4 and 5 before they become the expected identifier.
        std::memcpy(&request[4], &local.sin_port, 2);
    }
    m_expected.identifier = {request[4], request[5]};
    m_expected.sequence = {request[6], request[7]};
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &PingProbe::readReplies);
    m_timeout.start(timeoutMs);
}

void PingProbe::readReplies()
{
    uint8_t buffer[kReadSize];
    // finish sets m_fd to -1, which ends the loop; a non-matching packet is skipped and reading
    // goes on until the socket is empty.
    while (m_fd >= 0) {
        const ssize_t size = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (size < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                finish(Outcome::SocketError);
            return;
        }
        if (isOurEchoReply(std::span<const uint8_t>(buffer, static_cast<size_t>(size)), m_raw, m_expected)) {
            finish(Outcome::Replied);
            return;
        }
    }
}

void PingProbe::finish(Outcome outcome)
{
    // Stopping the timer first keeps a timeout from firing after the outcome is known; closeSocket
    // also deletes the notifier.
    m_timeout.stop();
    closeSocket();
    emit finished(outcome);
}

}  // namespace quenda
