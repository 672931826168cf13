#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "devsim/fleet_responder.h"

namespace quenda::devsim {

// Where the devices report: a locating server on this host.
struct LocatingTarget {
    uint32_t address = 0;  // host order, inside 127.0.0.0/8
    uint16_t port = 0;
};

// "ADDRESS:PORT" with an address in 127.0.0.0/8 (the fleet reports to this host only).
std::optional<LocatingTarget> parseLocatingTarget(std::string_view text);

// One report to send from a device's own address.
struct LocationDatagram {
    uint32_t source = 0;
    std::vector<uint8_t> bytes;
};

// When each device of the fleet reports to the locating server: all of them at start, then
// every interval, and once more as soon as a reboot is over. The address a device reports is
// the one in force: its IP parameter as it stood at start or at the end of its last reboot,
// so a device whose IP address was set reports the new one after its reboot.
class LocationReporter final {
public:
    using Clock = std::chrono::steady_clock;

    LocationReporter(const FleetResponder& fleet, std::chrono::milliseconds interval, Clock::time_point start);

    // The reports due at this time; a rebooting device reports nothing.
    std::vector<LocationDatagram> due(Clock::time_point now);
    // The time of the next report the fleet knows of.
    Clock::time_point nextDue() const;

private:
    struct DeviceState {
        Clock::time_point next;
        Clock::time_point rebootSeen{};
        std::optional<Clock::time_point> rebootEnds;
        uint32_t address = 0;
    };

    LocationDatagram reportOf(size_t device) const;

    const FleetResponder& m_fleet;
    std::chrono::milliseconds m_interval;
    std::vector<DeviceState> m_states;
};

}  // namespace quenda::devsim
