#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "devsim/fleet_responder.h"
#include "devsim/poll_participant.h"
#include "devsim/serial_equipment.h"

namespace quenda::devsim {

// The serial ports of every virtual device, each behind TCP: a port whose host mode is "TCP"
// listens on its device's address at the TCP port number its parameters hold, and what is
// attached to it (its fleet line's !portN flag) answers what a client sends. After a reboot the
// device's listeners are closed and opened again from the parameters once it is back, so a
// changed port number or host mode takes effect then. The ports' live state goes to the
// device's runtime, where the monitor answers read it.
class SerialPortServer final : public PollParticipant {
public:
    using Log = std::function<void(const std::string&)>;
    // A client connected to (true) or left (false) a device's serial port.
    using ConnectionObserver = std::function<void(const VirtualDevice& device, int port, bool connected)>;

    SerialPortServer(FleetResponder& responder, Log log, bool verbose = false);
    ~SerialPortServer() override;
    SerialPortServer(const SerialPortServer&) = delete;
    SerialPortServer& operator=(const SerialPortServer&) = delete;

    // Opens the listeners of every device; logs the ports that could not listen.
    void start();
    void setConnectionObserver(ConnectionObserver observer) { m_connectionObserver = std::move(observer); }

    void addPollEntries(std::vector<pollfd>& entries) override;
    void handlePollEntries(std::span<const pollfd> entries, Clock::time_point now) override;
    std::optional<Clock::time_point> nextDue() const override;

private:
    struct Client {
        int fd = -1;
        std::vector<uint8_t> waiting;  // bytes for the client not yet written
    };
    struct Port {
        int number = 0;
        SerialEquipment equipment;
        int listenFd = -1;
        std::vector<Client> clients;
    };
    struct DeviceSerial {
        std::vector<Port> ports;
        uint32_t reboots = 0;                    // the runtime's count when last seen
        std::optional<Clock::time_point> reopenAt; // rebooting: listeners open again then
    };

    struct Owner {
        size_t device = 0;
        size_t port = 0;  // index in the device's ports
    };

    void openPorts(size_t device);
    void closePorts(size_t device);
    void openListener(size_t device, Port& port);
    void acceptClients(size_t device, Port& port);
    // False when the client has gone and was closed.
    bool serveClient(size_t device, Port& port, Client& client, short revents);
    void closeClient(Client& client);
    void noteRebootsAndReopen(Clock::time_point now);
    SerialPortTraffic& traffic(size_t device, int port);
    void watch(int fd, uint32_t events, Owner owner);
    void unwatch(int fd);

    FleetResponder& m_responder;
    Log m_log;
    ConnectionObserver m_connectionObserver;
    bool m_verbose;
    std::vector<DeviceSerial> m_devices;
    int m_epoll = -1;  // every listener and client; the poll loop waits on this one descriptor
    std::unordered_map<int, Owner> m_owners;
    int m_failedListeners = 0;
};

}  // namespace quenda::devsim
