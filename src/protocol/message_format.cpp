/*
 * Computes the wrapping 16-bit byte sum used as message checksum and tests the three-byte
 * signature.
 */
#include "protocol/message_format.h"

#include <algorithm>

namespace quenda {

uint16_t checksum16(std::span<const uint8_t> bytes)
{
    uint16_t sum = 0;
    // The sum wraps modulo 65536: 0xFFFF plus 0x02 gives 0x0001.
    for (const uint8_t byte : bytes)
        sum = static_cast<uint16_t>(sum + byte);
    return sum;
}

bool hasSignature(std::span<const uint8_t> datagram)
{
    return datagram.size() >= kSignature.size() &&
           std::equal(kSignature.begin(), kSignature.end(), datagram.begin());
}

}  // namespace quenda
