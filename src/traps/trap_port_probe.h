#pragma once

#include <cstdint>

namespace quenda {

// The UDP port traps arrive on: 162, or the port in QUENDA_TRAP_PORT.
uint16_t trapPort();
// Whether a trap listener could bind the trap port on this host right now.
bool canBindTrapPort();

}  // namespace quenda
