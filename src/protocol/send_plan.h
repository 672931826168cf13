#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "common/device_row.h"

namespace quenda {

// How one management message goes to a device, chosen by its protocol version and search
// type (whatever the class byte): protocol 2 sends exactly the message, by broadcast to
// 255.255.255.255 when the device was found by a broadcast probe, else to its address;
// every other protocol version sends the message plus one 0x00 to the device's address,
// which must first pass the address checks (not "0.0.0.0", inside the local subnet).
struct SendPlan {
    bool broadcast = false;
    bool padByte = false;
    bool needsAddressCheck = false;

    bool operator==(const SendPlan&) const = default;
};

SendPlan sendPlanFor(int protocolVersion, std::string_view searchType);
SendPlan sendPlanFor(const DeviceRow& device);

// The datagram for a message under a plan: the message, plus the pad byte if the plan asks.
std::vector<uint8_t> datagramFor(const SendPlan& plan, std::span<const uint8_t> message);

}  // namespace quenda
