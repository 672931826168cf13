#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quenda {

// The trap port's datagram socket, read many datagrams per system call.
class TrapSocket final {
public:
    static constexpr int kBatchSize = 64;
    static constexpr int kMaxDatagram = 65536;
    static constexpr int kWantedReceiveBuffer = 16 * 1024 * 1024;

    struct Datagram {
        std::string sourceAddress;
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

    // Waits at most timeoutMs for datagrams and reads up to kBatchSize of them; the returned
    // views stay valid until the next call.
    const std::vector<Datagram>& receive(int timeoutMs);

private:
    int m_fd = -1;
    int m_receiveBuffer = 0;
    std::vector<uint8_t> m_buffers;
    std::vector<Datagram> m_received;
};

}  // namespace quenda
