// Fleet files and --device lines given to quenda-devsim.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "devsim/fleet_description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = quenda::devsim::parseFleetText(text, "fleet");
    for (const auto& device : parsed.devices) {
        // What a device describes must read back as the same device.
        std::string error;
        const auto again = quenda::devsim::parseDeviceLine(device.describe(), error);
        if (!again || again->address != device.address || again->mac != device.mac || again->name != device.name ||
            again->productId != device.productId || again->corruptChecksum != device.corruptChecksum ||
            again->behaviour.serialPorts != device.behaviour.serialPorts)
            __builtin_trap();
    }
    (void)quenda::devsim::findFleetConflict(parsed.devices);
    return 0;
}
