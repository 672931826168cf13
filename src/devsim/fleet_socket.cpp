/*
 * Runs the fleet's single UDP endpoint. open binds one socket on every local address and asks the
 * kernel for each datagram's destination address. serve loops on poll until the deadline passes or
 * stop is set. Each time round it first sends the delayed answers that came due, runs the tick and
 * adds the participant's descriptors, so the poll timeout is the nearest of their next times.
 * handleOne drains every waiting datagram and hands it to the responder. Each answer is sent at
 * once, or queued in m_pending until the request's arrival time plus its delay.
 */
#include "devsim/fleet_socket.h"

#include "devsim/source_address_send.h"

#include <arpa/inet.h>
#include <cerrno>
#include <algorithm>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quenda::devsim {

namespace {

// Size of the static receive buffer; no IPv4 UDP payload is larger, so a received datagram is
// never cut.
constexpr size_t kMaxDatagram = 65536;
// Asked-for receive buffer, so a burst of broadcasts to a large fleet can queue in the kernel
// while answers are built; a refusal is ignored.
constexpr int kReceiveBuffer = 4 * 1024 * 1024;

std::string lastError(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

FleetSocket::~FleetSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<std::string> FleetSocket::open(uint16_t port)
{
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return lastError("socket");
    // SO_REUSEADDR and SO_RCVBUF are best effort. IP_PKTINFO is required, because without it
    // handleOne cannot tell which device a datagram addressed. After a failed step m_fd stays open
    // and the destructor closes it.
    const int on = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &kReceiveBuffer, sizeof kReceiveBuffer);
    if (::setsockopt(m_fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0)
        return lastError("IP_PKTINFO");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return lastError("bind");
    return std::nullopt;
}

void FleetSocket::serve(FleetResponder& responder, std::optional<std::chrono::steady_clock::time_point> deadline,
                        const volatile std::sig_atomic_t& stop, PollParticipant* participant, const Tick& tick)
{
    using namespace std::chrono;
    std::vector<pollfd> entries;
    while (!stop) {
        // -1 makes poll wait with no limit. With a deadline the wait is capped at one second, so
        // the deadline is checked again at least that often.
        int timeout = -1;
        const auto now = steady_clock::now();
        if (deadline) {
            const auto left = duration_cast<milliseconds>(*deadline - now);
            if (left.count() <= 0)
                return;
            timeout = static_cast<int>(std::min<long long>(left.count(), 1000));
        }
        auto waitUntil = [&](steady_clock::time_point next) {
            // The cast truncates, so the extra millisecond keeps poll from waking just before
            // next: 2.4 ms left gives 2 + 1 = 3. A time already past gives 0, so poll only checks
            // and returns.
            const auto wait = std::max<long long>(duration_cast<milliseconds>(next - now).count() + 1, 0);
            timeout = timeout < 0 ? static_cast<int>(std::min<long long>(wait, 1000))
                                  : static_cast<int>(std::min<long long>(wait, timeout));
        };
        if (const auto next = sendDueAnswers())
            waitUntil(*next);
        if (const auto next = tick ? tick() : std::nullopt)
            waitUntil(*next);
        if (const auto next = participant ? participant->nextDue() : std::nullopt)
            waitUntil(*next);
        // Entry 0 is always this socket; the participant's entries follow it and are handed back
        // as the subspan from 1.
        entries.assign(1, pollfd{m_fd, POLLIN, 0});
        if (participant)
            participant->addPollEntries(entries);
        const int ready = ::poll(entries.data(), entries.size(), timeout);
        // The participant first, so that a request sees what happened on its descriptors
        // before the request arrived.
        if (participant)
            participant->handlePollEntries(std::span<const pollfd>(entries).subspan(1), steady_clock::now());
        // A failed poll returns -1, so reading is skipped and the loop tests stop and the deadline
        // again. One POLLIN may stand for many datagrams, so handleOne repeats until the socket is
        // empty.
        if (ready > 0 && (entries.front().revents & POLLIN))
            while (!stop && handleOne(responder)) {
            }
    }
}

bool FleetSocket::handleOne(FleetResponder& responder)
{
    // The buffer is static, so incoming.bytes points into memory that the next call overwrites;
    // the span is only valid until handleOne runs again.
    static uint8_t buffer[kMaxDatagram];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
    sockaddr_in sender{};
    iovec vector{buffer, sizeof buffer};
    msghdr message{};
    message.msg_name = &sender;
    message.msg_namelen = sizeof sender;
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // With MSG_DONTWAIT an empty queue fails at once (size < 0), which ends the drain loop in
    // serve; any other receive error ends it the same way.
    const ssize_t size = ::recvmsg(m_fd, &message, MSG_DONTWAIT);
    if (size < 0)
        return false;

    IncomingDatagram incoming;
    incoming.bytes = std::span<const uint8_t>(buffer, static_cast<size_t>(size));
    incoming.sender = ntohl(sender.sin_addr.s_addr);
    incoming.senderPort = ntohs(sender.sin_port);
    // The IP_PKTINFO header carries the address the datagram was sent to; if no such header comes,
    // destination stays 0.
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
            in_pktinfo info;
            std::memcpy(&info, CMSG_DATA(header), sizeof info);
            incoming.destination = ntohl(info.ipi_addr.s_addr);
        }
    }
    // Delayed answers are timed from incoming.received, stamped when incoming was built. They keep
    // the requester's address and port, because the datagram is gone by the time they leave.
    for (OutgoingDatagram& answer : responder.respond(incoming)) {
        if (answer.delay.count() > 0)
            m_pending.push_back({incoming.received + answer.delay, std::move(answer), incoming.sender, incoming.senderPort});
        else
            send(answer, incoming.sender, incoming.senderPort);
    }
    return true;
}

std::optional<std::chrono::steady_clock::time_point> FleetSocket::sendDueAnswers()
{
    const auto now = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> next;
    std::vector<PendingAnswer> waiting;
    // Answers that are due are sent and dropped. The rest are kept in their order, and the
    // earliest due time among them is returned to set serve's timeout.
    for (PendingAnswer& pending : m_pending) {
        if (pending.due <= now) {
            send(pending.answer, pending.toAddress, pending.toPort);
        } else {
            next = next ? std::min(*next, pending.due) : pending.due;
            waiting.push_back(std::move(pending));
        }
    }
    m_pending = std::move(waiting);
    return next;
}

void FleetSocket::send(const OutgoingDatagram& answer, uint32_t toAddress, uint16_t toPort)
{
    sendFromSource(m_fd, answer.source, toAddress, toPort, answer.bytes);
}

}  // namespace quenda::devsim
