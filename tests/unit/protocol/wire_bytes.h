#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "common/byte_order.h"

namespace quenda::test {

using Bytes = std::vector<uint8_t>;

// Hand-made datagrams for the message tests.
Bytes concat(std::initializer_list<Bytes> parts);
Bytes textBytes(std::string_view text);
Bytes lengthPrefixed(std::string_view text);
Bytes u16Bytes(uint16_t value, ByteOrder order);
// Appends the 16-bit sum of every byte so far.
Bytes withChecksum(Bytes bytes, ByteOrder order);

}  // namespace quenda::test
