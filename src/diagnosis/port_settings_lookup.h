#pragma once

#include <optional>
#include <string>

namespace quenda {

// A serial port's host mode text and TCP port number text, as the monitor's port status
// shows them (its columns 2 and 3).
struct PortSettings {
    std::string hostMode;
    std::string tcpPort;
};

// Finds a port's settings on the device of a device table row (port 1-based); nullopt with
// the message already given when they cannot be had.
class PortSettingsLookup {
public:
    virtual ~PortSettingsLookup() = default;
    virtual std::optional<PortSettings> portSettings(int deviceRow, int port) = 0;
};

}  // namespace quenda
