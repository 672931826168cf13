#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "protocol/request_header.h"

namespace quenda {

// One framed management request: the message bytes (checksum included, no pad byte) and
// the two transaction-id bytes exactly as they were written into it.
struct ManagementRequest {
    std::vector<uint8_t> bytes;
    std::array<uint8_t, 2> transactionId{0, 0};
};

// Frames a request: signature and class (0xDB: MAC and 0x02; 0xDD: MAC), the user name and
// password as length-prefixed strings, body length, transaction id, command code, command
// data and checksum, every 16-bit field in the header's byte order. nullopt when a user name
// or password is longer than its length byte can say (255) or the body would not fit its
// 16-bit length: such a request cannot be written faithfully, so none is.
std::optional<ManagementRequest> frameRequest(const RequestHeader& header, uint16_t transactionId,
                                              uint8_t commandCode, std::span<const uint8_t> commandData);

}  // namespace quenda
