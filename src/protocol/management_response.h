#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/byte_order.h"
#include "common/mac_text.h"
#include "protocol/message_format.h"

namespace quenda {

// The checksum of a response as computed over the bytes before it and as received.
struct ChecksumCheck {
    bool verified = false;  // false for responses that carry no checksum the console reads
    uint16_t computed = 0;
    uint16_t received = 0;

    bool matches() const { return !verified || computed == received; }
};

// A management response from a device (get/set/reboot/refusal on class 0xDA/0xDB, the two
// monitor responses on class 0xDD).
struct ManagementResponse {
    MessageClass messageClass = MessageClass::ByIp;
    MacBytes mac{};  // class 0xDB and 0xDD
    std::string user;
    std::string password;
    uint16_t bodyLength = 0;  // L
    std::array<uint8_t, 2> transactionId{0, 0};  // exactly as received
    uint8_t code = 0;
    ChecksumCheck checksum;  // 0xA2, 0xB2: after the body; 0xD5, 0xD7: the last two bytes

    // 0xA2: the parameter record bytes of the body (L minus 5 bytes), for GetRecordReader.
    std::vector<uint8_t> records;
    // 0xD5: the port count; 0xD7: the port number.
    uint8_t portByte = 0;
    // 0xD5: the column names; 0xD7: the status texts of the port, in column order.
    std::vector<std::string> texts;

    bool isMonitor() const { return messageClass == MessageClass::Monitor; }
};

enum class ResponseParseStatus {
    Ok,
    NotManagementResponse,  // wrong signature or class: dropped silently
    Truncated,              // the datagram ends before the fields it declares
    Malformed,              // L too small for its own fields, or monitor records that do not
                            // bring the counter to exactly 2 within the datagram
};

struct ResponseParseResult {
    ResponseParseStatus status = ResponseParseStatus::NotManagementResponse;
    ManagementResponse response;
};

// Reads a management response with the 16-bit fields in the given order (the product id of
// the device the request went to). Only the bytes that arrived are read. A checksum mismatch
// is reported in the result (the caller decides: get/set are applied anyway, monitor
// responses are dropped), not as a failure.
ResponseParseResult parseManagementResponse(std::span<const uint8_t> datagram, ByteOrder order);

}  // namespace quenda
