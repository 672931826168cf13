/*
 * Renders a VirtualDevice as text: a dotted IPv4 address from the host-order address, a
 * colon-separated MAC, and the fleet line that combines these with the model fields, flags and
 * quoted name.
 */
#include "devsim/virtual_device.h"

#include <cstdio>

#include "devsim/device_flags.h"

namespace quenda::devsim {

std::string ipv4Text(uint32_t address)
{
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

std::string VirtualDevice::addressText() const
{
    return ipv4Text(address);
}

std::string VirtualDevice::macText() const
{
    // Six two-digit bytes with five colons make 17 characters, plus the terminator.
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return text;
}

std::string VirtualDevice::describe() const
{
    char model[32];
    // productId 7, firmware 2.3 and protocol 1 give "07 2.3 1"; the widest values fit easily in 32
    // bytes.
    std::snprintf(model, sizeof model, "%02d %d.%d %d", productId, firmwareMajor, firmwareMinor, protocolVersion);
    std::string line = addressText() + " " + macText() + " " + model;
    line += describeDeviceFlags(*this);
    return line + " \"" + name + "\"";
}

}  // namespace quenda::devsim
