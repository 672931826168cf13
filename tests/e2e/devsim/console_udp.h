#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quenda::test {

// A console-side UDP socket for talking to the virtual fleet in a test's namespace: bound to
// a port chosen by the system, broadcast allowed, sending to port 2002 of loopback addresses.
class ConsoleUdp final {
public:
    using Bytes = std::vector<uint8_t>;
    struct Datagram {
        std::string from;  // sender address
        Bytes bytes;
    };

    ConsoleUdp();
    ~ConsoleUdp();
    ConsoleUdp(const ConsoleUdp&) = delete;
    ConsoleUdp& operator=(const ConsoleUdp&) = delete;

    bool send(const char* address, const Bytes& datagram);
    // The next datagram within the time, if any.
    std::optional<Datagram> receive(std::chrono::milliseconds within = std::chrono::milliseconds(1000));
    // Every datagram that arrives until the line has been quiet for the time.
    std::vector<Datagram> collect(std::chrono::milliseconds quiet = std::chrono::milliseconds(400));

private:
    int m_fd = -1;
};

}  // namespace quenda::test
