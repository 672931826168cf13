#pragma once

#include <optional>
#include <string>

#include "devsim/fleet_socket.h"
#include "devsim/location_reporter.h"

namespace quenda::devsim {

// Sends the fleet's location reports to the locating server, each from the address of the
// device that reports (IP_PKTINFO), as a device on the network would.
class LocationSocket final {
public:
    LocationSocket() = default;
    ~LocationSocket();
    LocationSocket(const LocationSocket&) = delete;
    LocationSocket& operator=(const LocationSocket&) = delete;

    // The reason on failure.
    std::optional<std::string> open(LocatingTarget target);
    // Sends each report; the number that left.
    size_t send(const std::vector<LocationDatagram>& reports);

private:
    int m_fd = -1;
    LocatingTarget m_target;
};

// With a target ("ADDRESS:PORT", empty for none), sets tick to send the fleet's location
// reports from the serving loop; the reason when the socket cannot be opened.
std::optional<std::string> startLocationReports(const std::string& target, double everySeconds,
                                                const FleetResponder& fleet, FleetSocket::Tick& tick);

}  // namespace quenda::devsim
