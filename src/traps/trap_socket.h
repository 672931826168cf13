#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <sys/socket.h>

namespace quenda {

// The trap port's datagram socket, read many datagrams per system call into buffers that
// are reused from call to call.
class TrapSocket final {
public:
    static constexpr int kBatchSize = 64;
    static constexpr int kMaxDatagram = 65536;
    static constexpr int kWantedReceiveBuffer = 16 * 1024 * 1024;

    struct Datagram {
        std::array<uint8_t, 4> sourceAddress{};
        const uint8_t* data = nullptr;
        size_t size = 0;
    };

    TrapSocket();
    ~TrapSocket();
    TrapSocket(const TrapSocket&) = delete;
    TrapSocket& operator=(const TrapSocket&) = delete;

    enum class OpenError { None, Socket, Bind };
    // Creates the socket with a large receive buffer and binds it to the port on every interface.
    OpenError open(uint16_t port);
    void close();
    // The receive buffer the system granted, in bytes.
    int receiveBufferBytes() const { return m_receiveBuffer; }
    // Datagrams the system dropped because the receive buffer was full, since the socket opened.
    uint64_t systemDrops() const { return m_systemDrops; }

    // Waits at most timeoutMs for datagrams and reads up to kBatchSize of them; the returned
    // views stay valid until the next call.
    const std::vector<Datagram>& receive(int timeoutMs);

private:
    struct Control {
        alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(uint32_t))> bytes;
    };

    int m_fd = -1;
    int m_receiveBuffer = 0;
    uint64_t m_systemDrops = 0;
    std::vector<uint8_t> m_buffers;
    std::vector<Datagram> m_received;
    std::vector<Control> m_controls;
};

}  // namespace quenda
