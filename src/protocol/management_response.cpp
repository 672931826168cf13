#include "protocol/management_response.h"

#include <algorithm>

#include "protocol/byte_reader.h"

namespace quenda {

namespace {

// Body length field, transaction id and response code, which L always counts.
constexpr uint16_t kBodyFixedLength = 5;
// The counter of the monitor text records stops when it comes down to this value.
constexpr int kMonitorCounterEnd = 2;

bool isKnownClass(uint8_t classByte)
{
    return classByte == static_cast<uint8_t>(MessageClass::ByIp) ||
           classByte == static_cast<uint8_t>(MessageClass::ByMac) ||
           classByte == static_cast<uint8_t>(MessageClass::Monitor);
}

// Reads everything up to and including the response code; returns the offset of the body
// length field, or nullopt when the datagram ends first.
std::optional<size_t> readFront(ByteReader& reader, ManagementResponse& response, ByteOrder order)
{
    reader.skip(4);
    if (response.messageClass != MessageClass::ByIp) {
        const auto mac = reader.bytes(6);
        if (!mac)
            return std::nullopt;
        std::copy(mac->begin(), mac->end(), response.mac.begin());
        if (response.messageClass == MessageClass::ByMac && !reader.skip(1))
            return std::nullopt;
    }
    const auto user = reader.lengthPrefixedText();
    if (!user)
        return std::nullopt;
    const auto password = reader.lengthPrefixedText();
    if (!password)
        return std::nullopt;
    response.user = *user;
    response.password = *password;
    const size_t bodyOffset = reader.offset();
    const auto bodyLength = reader.u16(order);
    const auto transactionId = reader.bytes(2);
    const auto code = reader.u8();
    if (!bodyLength || !transactionId || !code)
        return std::nullopt;
    response.bodyLength = *bodyLength;
    std::copy(transactionId->begin(), transactionId->end(), response.transactionId.begin());
    response.code = *code;
    return bodyOffset;
}

// 0xA2 and 0xB2: the checksum follows the body, at the body length field's offset plus L.
ResponseParseStatus readConfigurationBody(std::span<const uint8_t> datagram, size_t bodyOffset,
                                          ManagementResponse& response, ByteOrder order)
{
    if (response.bodyLength < kBodyFixedLength)
        return ResponseParseStatus::Malformed;
    const size_t checksumOffset = bodyOffset + response.bodyLength;
    if (datagram.size() < checksumOffset + 2)
        return ResponseParseStatus::Truncated;
    response.checksum.verified = true;
    response.checksum.computed = checksum16(datagram.first(checksumOffset));
    response.checksum.received = readU16(datagram.data() + checksumOffset, order);
    if (response.code == RespGet) {
        const auto records = datagram.subspan(bodyOffset + kBodyFixedLength, response.bodyLength - kBodyFixedLength);
        response.records.assign(records.begin(), records.end());
    }
    return ResponseParseStatus::Ok;
}

// 0xD5 and 0xD7: a port byte, then text records read by the counter rule, then the checksum
// in the last two bytes of the datagram.
ResponseParseStatus readMonitorBody(std::span<const uint8_t> datagram, ByteReader& reader,
                                    ManagementResponse& response, ByteOrder order)
{
    const auto portByte = reader.u8();
    if (!portByte || reader.remaining() < 2)
        return ResponseParseStatus::Truncated;
    response.portByte = *portByte;
    const size_t checksumOffset = datagram.size() - 2;
    response.checksum.verified = true;
    response.checksum.computed = checksum16(datagram.first(checksumOffset));
    response.checksum.received = readU16(datagram.data() + checksumOffset, order);

    ByteReader records(datagram.subspan(reader.offset(), checksumOffset - reader.offset()));
    int counter = response.bodyLength;
    while (counter > kMonitorCounterEnd) {
        const auto text = records.lengthPrefixedText();
        if (!text)
            return ResponseParseStatus::Malformed;
        counter -= 1 + static_cast<int>(text->size());
        response.texts.push_back(*text);
    }
    return counter == kMonitorCounterEnd ? ResponseParseStatus::Ok : ResponseParseStatus::Malformed;
}

}  // namespace

ResponseParseResult parseManagementResponse(std::span<const uint8_t> datagram, ByteOrder order)
{
    ResponseParseResult result;
    if (!hasSignature(datagram) || datagram.size() < 4 || !isKnownClass(datagram[3]))
        return result;
    ManagementResponse& response = result.response;
    response.messageClass = static_cast<MessageClass>(datagram[3]);

    ByteReader reader(datagram);
    const auto bodyOffset = readFront(reader, response, order);
    if (!bodyOffset) {
        result.status = ResponseParseStatus::Truncated;
        return result;
    }
    if (!response.isMonitor() && (response.code == RespGet || response.code == RespSet))
        result.status = readConfigurationBody(datagram, *bodyOffset, response, order);
    else if (response.isMonitor() && (response.code == RespPortList || response.code == RespPortStatus))
        result.status = readMonitorBody(datagram, reader, response, order);
    else
        result.status = ResponseParseStatus::Ok;
    return result;
}

}  // namespace quenda
