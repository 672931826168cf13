#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "devsim/device_behaviour.h"

namespace quenda::devsim {

// One virtual device server of the fleet, as the device itself knows it.
struct VirtualDevice {
    uint32_t address = 0;  // IPv4 address in host order, inside 127.0.0.0/8
    std::array<uint8_t, 6> mac{};
    uint8_t productId = 0;
    uint8_t firmwareMajor = 0;
    uint8_t firmwareMinor = 0;
    uint8_t protocolVersion = 1;  // 1 answers with class 0xDA, 2 with 0xDB
    std::string name;             // may hold blanks or be empty
    bool corruptChecksum = false; // answers with a checksum that is off by one
    DeviceBehaviour behaviour;    // credentials, timings and faults

    // Models 50 and above write their 16-bit fields high byte first.
    bool highByteFirst() const { return productId >= 50; }
    std::string addressText() const;
    std::string macText() const;
    // One line of the fleet description format that reads back as this device.
    std::string describe() const;
};

std::string ipv4Text(uint32_t address);

}  // namespace quenda::devsim
