/*
 * Turns device rows into CSV text. csvField quotes one value when it needs quoting, and devicesCsv
 * builds the header from the export field names, then one line per row with the interface last.
 */
#include "inventory/device_export.h"

namespace quenda {

std::string csvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        // Each quote is doubled inside the quotes: a"b becomes "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string devicesCsv(std::span<const DeviceRow> rows)
{
    std::string csv;
    for (size_t column = 0; column < kDeviceFieldNames.size(); ++column)
        csv += (column > 0 ? "," : "") + std::string(kDeviceFieldNames[column]);
    csv += "," + std::string(kInterfaceFieldName) + "\r\n";
    for (const DeviceRow& row : rows) {
        for (int column = 0; column < kDeviceColumnCount; ++column)
            csv += (column > 0 ? "," : "") + csvField(row.field(column));
        csv += "," + csvField(row.interfaceName()) + "\r\n";
    }
    return csv;
}

}  // namespace quenda
