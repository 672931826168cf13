#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "traps/trap_binding.h"

namespace quenda {

// A trap datagram as read by the SNMP library: its community and the trap in the version 2
// form (a version 1 trap gets sysUpTime.0 and snmpTrapOID.0 in front of its bindings and the
// agent address and the enterprise after them).
struct ReceivedTrap {
    std::string community;
    TrapMessage message;
};

// Reads one datagram of SNMP version 1 or 2c. Anything else (another version, another PDU
// type, bytes that do not parse) gives nothing.
std::optional<ReceivedTrap> readTrapDatagram(std::span<const uint8_t> datagram, const std::string& sourceAddress);

}  // namespace quenda
