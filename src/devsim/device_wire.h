#pragma once

#include <cstdint>
#include <vector>

namespace quenda::devsim {

// 16-bit fields as a device writes and reads them: high byte first for models 50 and above.
inline void put16(std::vector<uint8_t>& out, uint16_t value, bool highByteFirst)
{
    const auto high = static_cast<uint8_t>(value >> 8);
    const auto low = static_cast<uint8_t>(value & 0xFF);
    out.push_back(highByteFirst ? high : low);
    out.push_back(highByteFirst ? low : high);
}

inline uint16_t get16(const uint8_t* at, bool highByteFirst)
{
    return highByteFirst ? static_cast<uint16_t>(at[0] << 8 | at[1]) : static_cast<uint16_t>(at[1] << 8 | at[0]);
}

inline uint16_t sum16(const uint8_t* bytes, size_t count)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += bytes[i];
    return static_cast<uint16_t>(sum & 0xFFFF);
}

}  // namespace quenda::devsim
