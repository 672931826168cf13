/*
 * Parses a device's answer to the probe field by field through ByteReader, returning Truncated at
 * the first field the datagram lacks, and formats its numbers and name for display. The checksum's
 * byte order depends on the product id read earlier in the same answer, so fields must be read in
 * order up to it. A mismatching checksum still yields Ok.
 */
#include "protocol/probe_response.h"

#include <algorithm>
#include <cstdio>

#include "common/byte_order.h"
#include "protocol/byte_reader.h"

namespace quenda {

namespace {

bool isProbeClass(uint8_t classByte)
{
    return classByte == static_cast<uint8_t>(MessageClass::ByIp) ||
           classByte == static_cast<uint8_t>(MessageClass::ByMac);
}

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string ProbeAnswer::productIdText() const
{
    char text[8];
    // Zero-pads to at least two digits: product id 7 reads "07", 123 reads "123"; eight bytes fit
    // the widest uint8_t value.
    std::snprintf(text, sizeof text, "%02d", productId);
    return text;
}

std::string ProbeAnswer::firmwareText() const
{
    return std::to_string(firmwareMajor) + "." + std::to_string(firmwareMinor);
}

std::string ProbeAnswer::protocolVersionText() const
{
    return std::to_string(protocolVersion);
}

ProbeParseResult parseProbeResponse(std::span<const uint8_t> datagram)
{
    ProbeParseResult result;
    if (!hasSignature(datagram) || datagram.size() < 4 || !isProbeClass(datagram[3]))
        return result;
    // From here on any early return reports Truncated; only reaching the checksum sets Ok.
    result.status = ProbeParseStatus::Truncated;

    ProbeAnswer& answer = result.answer;
    answer.messageClass = static_cast<MessageClass>(datagram[3]);
    ByteReader reader(datagram);
    reader.skip(4);
    const auto mac = reader.bytes(6);
    if (!mac)
        return result;
    std::copy(mac->begin(), mac->end(), answer.mac.begin());
    // Only class 0xDB carries a version byte after the MAC; class 0xDA keeps the default version
    // 1.
    if (answer.messageClass == MessageClass::ByMac) {
        const auto version = reader.u8();
        if (!version)
            return result;
        answer.protocolVersion = *version;
    }
    const auto productId = reader.u8();
    const auto major = reader.u8();
    const auto minor = reader.u8();
    const auto name = reader.lengthPrefixedText();
    if (!productId || !major || !minor || !name)
        return result;
    answer.productId = *productId;
    answer.firmwareMajor = *major;
    answer.firmwareMinor = *minor;
    answer.name = *name;

    const size_t checksumOffset = reader.offset();
    const auto received = reader.u16(byteOrderForProductId(answer.productId));
    if (!received)
        return result;
    answer.receivedChecksum = *received;
    // The sum covers every byte before the checksum, signature and class included.
    answer.computedChecksum = checksum16(datagram.first(checksumOffset));
    result.status = ProbeParseStatus::Ok;
    return result;
}

std::string probeListName(const std::string& reportedName)
{
    if (reportedName.empty())
        return "anonymous device";
    std::string name = reportedName;
    for (char& c : name)
        if (isWhiteSpace(c))
            c = '_';
    return name;
}

}  // namespace quenda
