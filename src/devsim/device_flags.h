#pragma once

#include <string>
#include <string_view>

#include "devsim/virtual_device.h"

namespace quenda::devsim {

// The "!" flags of a fleet line:
//   !bad-checksum      answers carry a checksum one too high
//   !user=NAME         user name (at most 16 bytes, no blanks)
//   !password=TEXT     password (at most 16 bytes, no blanks)
//   !silent            answers the probe but no management request
//   !delay=MS          every answer leaves MS milliseconds late (0..60000)
//   !refuse            refuses every credential with 0xC0
//   !truncate[=N]      answers cut to N bytes (without N: to half their length)
//   !unknown-id        get answers start with the record 250.250.250, which no definition has
//   !reboot=SECONDS    silence after a reboot (default 3, at most 600; decimals allowed)
//   !patch=N           patch level shown in the firmware version text (0..255)
//   !portN=EQUIPMENT   what serial port N has attached (serial_equipment.h)
// Applies one flag to the device; false with the reason in error.
bool applyDeviceFlag(std::string_view flag, VirtualDevice& device, std::string& error);

// The flags that read back as the device's behaviour, each with a leading blank.
std::string describeDeviceFlags(const VirtualDevice& device);

}  // namespace quenda::devsim
