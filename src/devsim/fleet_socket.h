#pragma once

#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devsim/fleet_responder.h"
#include "devsim/poll_participant.h"

namespace quenda::devsim {

// The fleet's one UDP socket: bound to every local address on the device port so that it
// hears broadcasts and the unicasts to every device address alike; the destination address
// of each datagram (IP_PKTINFO) says which device it was for, and each answer is sent with
// that device's address as its source.
class FleetSocket final {
public:
    FleetSocket() = default;
    ~FleetSocket();
    FleetSocket(const FleetSocket&) = delete;
    FleetSocket& operator=(const FleetSocket&) = delete;

    // Opens and binds the socket; the reason on failure.
    std::optional<std::string> open(uint16_t port);
    // Work of its own the fleet does between datagrams (reports it sends); returns when it
    // wants to run next.
    using Tick = std::function<std::optional<std::chrono::steady_clock::time_point>()>;

    // Answers datagrams until the deadline (if any) passes or stop is set; the participant,
    // if any, is served by the same loop, and tick runs before every wait.
    void serve(FleetResponder& responder, std::optional<std::chrono::steady_clock::time_point> deadline,
               const volatile std::sig_atomic_t& stop, PollParticipant* participant = nullptr,
               const Tick& tick = {});

private:
    // Reads and answers one datagram; false when none was waiting.
    bool handleOne(FleetResponder& responder);
    void send(const OutgoingDatagram& answer, uint32_t toAddress, uint16_t toPort);
    // Sends the delayed answers whose time has come; the time of the next one, if any.
    std::optional<std::chrono::steady_clock::time_point> sendDueAnswers();

    struct PendingAnswer {
        std::chrono::steady_clock::time_point due;
        OutgoingDatagram answer;
        uint32_t toAddress = 0;
        uint16_t toPort = 0;
    };

    int m_fd = -1;
    std::vector<PendingAnswer> m_pending;
};

}  // namespace quenda::devsim
