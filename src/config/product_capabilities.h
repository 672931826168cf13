#pragma once

#include <string_view>

namespace quenda {

// Which monitor protocol a product speaks; each has its own minimum firmware.
enum class MonitorGeneration { None, First, Second };

struct FirmwareVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
};

// What a product offers beyond its configuration parameters, by the product id the device
// reports (two decimal digits). Products not listed offer none of it.
struct ProductCapabilities {
    std::string_view productId;
    bool web = false;                   // a web interface (Device > Configure > Web)
    bool ssh = false;                   // an SSH server (Device > Configure > SSH)
    MonitorGeneration monitor = MonitorGeneration::None;
    bool detailConfiguration = false;   // the list ends with the "Detail Configuration" row
};

// The product's entry; a product without an entry yields one with every capability off.
ProductCapabilities capabilitiesOf(std::string_view productId);

// The oldest firmware whose port monitor works, for a monitor generation.
FirmwareVersion monitorMinimumFirmware(MonitorGeneration generation);

}  // namespace quenda
