#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quenda::devsim {

// Reads a received datagram front to back as a device does. Every read checks that the bytes
// arrived: one that would pass the end gives nullopt and leaves the position where it was.
class WireReader final {
public:
    explicit WireReader(std::span<const uint8_t> data) : m_data(data) {}

    size_t position() const { return m_position; }
    size_t remaining() const { return m_data.size() - m_position; }
    // The bytes read so far.
    std::span<const uint8_t> consumed() const { return m_data.first(m_position); }

    std::optional<uint8_t> byte();
    // A 16-bit field in the device's byte order.
    std::optional<uint16_t> word(bool highByteFirst);
    std::optional<std::span<const uint8_t>> take(size_t count);
    // A length byte followed by that many bytes of text.
    std::optional<std::string> text();

private:
    std::span<const uint8_t> m_data;
    size_t m_position = 0;
};

}  // namespace quenda::devsim
