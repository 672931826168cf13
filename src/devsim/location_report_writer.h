#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "devsim/parameter_store.h"
#include "devsim/virtual_device.h"

namespace quenda::devsim {

// What a device tells a locating server about itself.
struct LocationFacts {
    std::string name;
    std::string model;
    std::string serialNumber;
    std::array<uint8_t, 6> mac{};
    uint32_t address = 0;          // host order
    std::vector<uint16_t> tcpPorts; // one per serial port; 0 for a port without one
};

// The device's facts from its parameters: name, model, serial number, IP address and the
// local TCP port of each serial port; the fleet line's values where it has no parameters.
LocationFacts locationFactsOf(const VirtualDevice& device, const ParameterStore& store);

// The report datagram: F1 AA AA BC, then one record (type, length, value) each for the
// device name (1), model name (2), serial number (3), MAC address (4), IP address (5, in
// network order) and the TCP ports (6, two bytes each, high byte first). Texts are cut to
// 255 bytes.
std::vector<uint8_t> writeLocationReport(const LocationFacts& facts);

}  // namespace quenda::devsim
