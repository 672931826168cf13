#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "common/device_row.h"

namespace quenda {

// The names under which exports (JSON objects, the CSV header) give columns 0 to 8 of the
// device table.
inline constexpr std::array<std::string_view, kDeviceColumnCount> kDeviceFieldNames{
    "name", "ip", "mac", "productId", "firmware", "protocolVersion", "portCount", "searchType", "status"};
// The name under which exports give the network interface a probe found the device through,
// after the columns ("" when unknown).
inline constexpr std::string_view kInterfaceFieldName = "interface";

// One CSV field as RFC 4180 quotes it: in double quotes, with every quote doubled, when it
// holds a comma, a double quote, a line feed or a carriage return; else as it stands.
std::string csvField(std::string_view text);

// The device table as CSV: the header line of field names (the columns, then the interface),
// then one line per row, every line ended by CRLF as RFC 4180 has it.
std::string devicesCsv(std::span<const DeviceRow> rows);

}  // namespace quenda
