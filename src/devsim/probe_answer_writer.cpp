/*
 * Builds the device's reply to a probe, field by field, into one byte vector. The checksum is
 * appended last so that it covers every byte written before it.
 */
#include "devsim/probe_answer_writer.h"

#include "devsim/device_wire.h"

namespace quenda::devsim {

std::vector<uint8_t> writeProbeAnswer(const VirtualDevice& device)
{
    const bool secondProtocol = device.protocolVersion == 2;
    std::vector<uint8_t> out;
    out.reserve(16 + device.name.size());
    for (const uint8_t byte : {uint8_t{0x03}, uint8_t{0xA8}, uint8_t{0x16}})
        out.push_back(byte);
    out.push_back(secondProtocol ? 0xDB : 0xDA);
    for (const uint8_t byte : device.mac)
        out.push_back(byte);
    // Only protocol 2 carries the version byte after the MAC, so its answer is one byte longer
    // than a protocol 1 answer.
    if (secondProtocol)
        out.push_back(device.protocolVersion);
    out.push_back(device.productId);
    out.push_back(device.firmwareMajor);
    out.push_back(device.firmwareMinor);
    out.push_back(static_cast<uint8_t>(device.name.size()));
    for (const char c : device.name)
        out.push_back(static_cast<uint8_t>(c));
    uint16_t checksum = sum16(out.data(), out.size());
    // With corruptChecksum set, the device sends a sum one too high; the addition wraps, so 0xFFFF
    // goes out as 0x0000.
    if (device.corruptChecksum)
        checksum = static_cast<uint16_t>(checksum + 1);
    put16(out, checksum, device.highByteFirst());
    return out;
}

}  // namespace quenda::devsim
