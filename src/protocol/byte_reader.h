#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "common/byte_order.h"

namespace quenda {

// Reads a received datagram front to back. Every read checks that the bytes arrived; a
// read that would pass the end returns nullopt and leaves the position unchanged.
class ByteReader final {
public:
    explicit ByteReader(std::span<const uint8_t> data) : m_data(data) {}

    size_t offset() const { return m_offset; }
    size_t remaining() const { return m_data.size() - m_offset; }

    std::optional<uint8_t> u8();
    std::optional<uint16_t> u16(ByteOrder order);
    std::optional<std::span<const uint8_t>> bytes(size_t count);
    // A length byte followed by that many bytes of text.
    std::optional<std::string> lengthPrefixedText();
    bool skip(size_t count);

private:
    std::span<const uint8_t> m_data;
    size_t m_offset = 0;
};

}  // namespace quenda
