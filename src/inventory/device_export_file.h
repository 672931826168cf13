#pragma once

#include <span>
#include <string>

#include "common/atomic_file.h"
#include "common/device_row.h"

namespace quenda {

enum class DeviceExportFormat { Csv, Json };

// The format a file name asks for: JSON for a name ending in ".json" (any letter case), CSV
// otherwise.
DeviceExportFormat exportFormatOf(const std::string& path);

// Writes the rows to the file, replacing it whole, as `quenda list --csv` or `--json` prints
// them.
FileWriteResult writeDeviceExport(std::span<const DeviceRow> rows, DeviceExportFormat format,
                                  const std::string& path);

}  // namespace quenda
