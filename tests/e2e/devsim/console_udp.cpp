/*
 * Implements the test console's UDP socket. The constructor opens and binds it, send targets port
 * 2002 of an IPv4 address, receive waits for one datagram and reports its sender, and collect
 * gathers datagrams until a quiet period passes.
 */
#include "console_udp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quenda::test {

ConsoleUdp::ConsoleUdp()
{
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // The zeroed address leaves the port at 0, so the system picks one and every send uses it.
    sockaddr_in any{};
    any.sin_family = AF_INET;
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&any), sizeof any);
}

ConsoleUdp::~ConsoleUdp()
{
    ::close(m_fd);
}

bool ConsoleUdp::send(const char* address, const Bytes& datagram)
{
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(2002);
    ::inet_pton(AF_INET, address, &target.sin_addr);
    return ::sendto(m_fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target) ==
           static_cast<ssize_t>(datagram.size());
}

std::optional<ConsoleUdp::Datagram> ConsoleUdp::receive(std::chrono::milliseconds within)
{
    pollfd entry{m_fd, POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(within.count())) <= 0)
        return std::nullopt;
    // A datagram longer than 2048 bytes is cut to that size.
    uint8_t buffer[2048];
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t size = ::recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (size < 0)
        return std::nullopt;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    return Datagram{text, Bytes(buffer, buffer + size)};
}

std::vector<ConsoleUdp::Datagram> ConsoleUdp::collect(std::chrono::milliseconds quiet)
{
    std::vector<Datagram> datagrams;
    // Each receive restarts the quiet window, so a steady stream makes collect run longer than
    // quiet.
    while (auto datagram = receive(quiet))
        datagrams.push_back(std::move(*datagram));
    return datagrams;
}

}  // namespace quenda::test
