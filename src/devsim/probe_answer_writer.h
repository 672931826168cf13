#pragma once

#include <cstdint>
#include <vector>

#include "devsim/virtual_device.h"

namespace quenda::devsim {

// The device's answer to the probe request: signature, class 0xDA (protocol 1) or 0xDB with
// the version byte (protocol 2), MAC, product id, firmware major and minor, the name with its
// length byte, and the 16-bit sum of all of that in the device's byte order.
std::vector<uint8_t> writeProbeAnswer(const VirtualDevice& device);

}  // namespace quenda::devsim
