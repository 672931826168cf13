#pragma once

#include <QByteArray>
#include <QJsonObject>

#include <span>

#include "common/device_row.h"

namespace quenda {

// A device-table row as a JSON object under the export field names: name, ip, mac, productId,
// firmware, searchType and status as text; protocolVersion and portCount as numbers (null when
// not known, as the port count of a device found by Quick Connect).
QJsonObject deviceJson(const DeviceRow& row);

// The one document `--json` prints for devices: {"devices": [ ... ]}, indented, ended by a line feed.
QByteArray devicesJsonDocument(std::span<const DeviceRow> rows);

}  // namespace quenda
