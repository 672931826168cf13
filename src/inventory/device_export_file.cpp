/*
 * Chooses an export format from a file name and writes the rows in that format, building the JSON
 * document or the CSV text and handing the bytes to writeFileAtomically.
 */
#include "inventory/device_export_file.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "inventory/device_export.h"
#include "inventory/device_json.h"

namespace quenda {

DeviceExportFormat exportFormatOf(const std::string& path)
{
    constexpr std::string_view kJson = ".json";
    // A name shorter than five characters cannot end in ".json", so it falls back to CSV.
    if (path.size() < kJson.size())
        return DeviceExportFormat::Csv;
    // Compares the last five characters, lower-casing only the given ones: "list.JSON" matches,
    // "list.jsonx" does not.
    const bool json = std::equal(kJson.begin(), kJson.end(), path.end() - static_cast<long>(kJson.size()),
                                 [](char expected, char given) {
                                     return expected == std::tolower(static_cast<unsigned char>(given));
                                 });
    return json ? DeviceExportFormat::Json : DeviceExportFormat::Csv;
}

FileWriteResult writeDeviceExport(std::span<const DeviceRow> rows, DeviceExportFormat format,
                                  const std::string& path)
{
    if (format == DeviceExportFormat::Json) {
        const QByteArray document = devicesJsonDocument(rows);
        // A string_view over the QByteArray's bytes, which lives until the call returns.
        return writeFileAtomically(path, std::string_view(document.constData(), static_cast<size_t>(document.size())));
    }
    return writeFileAtomically(path, devicesCsv(rows));
}

}  // namespace quenda
