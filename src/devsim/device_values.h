#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/parameter_record.h"

namespace quenda::devsim {

// Parameter values as the device keeps them: exactly the row's size in bytes, laid out by the
// row's type in the device's byte order (numbers and floats high byte first for models 50
// and above; IP addresses in written order there and reversed below 50; MAC addresses and
// strings as written). Texts name numbers by their defined value or enumeration names.

// The bytes for a text ("9600", "DHCP", "10.0.0.1", "00-90-e8-00-00-01", "text"); types
// without a value layout give zero bytes.
std::vector<uint8_t> encodeDeviceValue(const ParameterRow& row, std::string_view text, bool highByteFirst);
// The text of the bytes (no unit); a name where the definition gives one.
std::string decodeDeviceValue(const ParameterRow& row, std::span<const uint8_t> bytes, bool highByteFirst);

// How many bytes of value a set record for the row may carry after its value length:
// the encoders of a console write none for types without a value layout, may write none for
// an enumeration, and follow a MAC address with six zero bytes that the length does not
// count. The first entry is the usual one.
std::vector<size_t> setValueByteChoices(const ParameterRow& row, size_t valueLength);

}  // namespace quenda::devsim
