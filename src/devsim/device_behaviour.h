#pragma once

#include <optional>
#include <string>

#include "devsim/serial_equipment.h"

namespace quenda::devsim {

// What a virtual device does beyond its identity: its credentials, its timings and the
// faults it plays for tests and demos. Set by the flags of its fleet line.
struct DeviceBehaviour {
    static constexpr int kDefaultRebootMs = 3000;

    // Initial credentials; a device with both empty accepts whatever a request carries.
    std::string user;
    std::string password;
    bool silent = false;             // answers the probe, never a management request
    int delayMs = 0;                 // every answer leaves this much later
    bool refuseCredentials = false;  // answers every management request with 0xC0
    std::optional<int> truncateTo;   // answers cut to this many bytes; 0: to half their length
    bool unknownId = false;          // get answers start with a record no definition has
    int rebootMs = kDefaultRebootMs; // silence after a reboot
    std::optional<int> patch;        // patch level of the firmware version text
    SerialEquipmentMap serialPorts;  // what is attached to each serial port

    bool operator==(const DeviceBehaviour&) const = default;
};

}  // namespace quenda::devsim
