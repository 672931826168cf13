#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quenda {

enum class ByteOrder { Little, Big };

// Devices with a product id below 50 use low-byte-first fields, 50 and above high-byte-first.
ByteOrder byteOrderForProductId(int productId);
// Same rule from the product id text of the device table ("07", "50"); text that is not a
// number counts as 0 (little-endian).
ByteOrder byteOrderForProductText(std::string_view productId);

void appendU16(std::vector<uint8_t>& out, uint16_t value, ByteOrder order);
void appendU32(std::vector<uint8_t>& out, uint32_t value, ByteOrder order);
void writeU16(uint8_t* at, uint16_t value, ByteOrder order);
uint16_t readU16(const uint8_t* at, ByteOrder order);
uint32_t readU32(const uint8_t* at, ByteOrder order);

}  // namespace quenda
