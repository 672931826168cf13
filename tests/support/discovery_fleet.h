#pragma once

#include "support/virtual_fleet.h"

namespace quenda::test {

// A mixed fleet: protocols 1 and 2, product ids 07, 49, 50 and 93, a name with blanks, an
// empty name, one device answering from two addresses (127.0.4.1 and 127.0.4.4) and one
// answering with a wrong checksum (127.0.4.5).
inline constexpr const char* kDiscoveryFleet =
    "127.0.4.1 00:90:e8:00:00:01 07 1.2 1 Lab Rack 1\n"
    "127.0.4.2 00:90:e8:00:00:02 50 3.4 2 \"\"\n"
    "127.0.4.3 00:90:e8:00:00:03 49 0.9 2 x\n"
    "127.0.4.4 00:90:e8:00:00:01 07 1.2 1 Lab Rack 1\n"
    "127.0.4.5 00:90:e8:00:00:05 93 2.0 1 !bad-checksum bad\n";

// That fleet, checking every request it receives.
inline FleetRun discoveryFleet()
{
    return {.description = kDiscoveryFleet, .failOnMalformed = true};
}

}  // namespace quenda::test
