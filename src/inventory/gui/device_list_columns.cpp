/*
 * Holds one fixed table of column descriptions and answers questions about it by scanning the
 * entries in order: lookup by table column, the columns the filter searches, and the optional
 * columns shown by default. Each call builds its result anew, so callers get their own vector or
 * list.
 */
#include "inventory/gui/device_list_columns.h"

#include <array>

#include "common/device_row.h"

namespace quenda {

namespace {

// The first three keep the table's own headers and widths (the view lays them out); the
// others are hidden until chosen from the header's context menu.
constexpr std::array kColumns{
    DeviceListColumn{ColName, "name", "Device", 110, true, true, false},
    DeviceListColumn{ColIp, "ip", "IP", 100, true, true, false},
    DeviceListColumn{ColMac, "mac", "MAC", 100, true, true, false},
    DeviceListColumn{ColProductId, "model", "Model", 60, false, true, true},
    DeviceListColumn{ColFirmware, "firmware", "Firmware", 70, false, false, true},
    DeviceListColumn{ColPortCount, "ports", "Ports", 50, false, false, true},
    DeviceListColumn{ColSearchType, "found-by", "Found by", 70, false, false, true},
    DeviceListColumn{ColStatus, "status", "Status", 150, false, false, true},
    DeviceListColumn{ColInterface, "interface", "Interface", 70, false, true, true},
};

}  // namespace

std::span<const DeviceListColumn> deviceListColumns()
{
    return kColumns;
}

const DeviceListColumn* deviceListColumn(int tableColumn)
{
    for (const DeviceListColumn& column : kColumns)
        if (column.tableColumn == tableColumn)
            return &column;
    // A table column with no entry here, such as ColProtocol, gives nullptr.
    return nullptr;
}

// With the entries as listed, these are name, IP, MAC, model and interface.
std::vector<int> searchedDeviceColumns()
{
    std::vector<int> columns;
    for (const DeviceListColumn& column : kColumns)
        if (column.searched)
            columns.push_back(column.tableColumn);
    return columns;
}

// With the entries as listed, no optional column has shownByDefault set, so the default choice is
// an empty list.
QStringList defaultShownColumnKeys()
{
    QStringList keys;
    for (const DeviceListColumn& column : kColumns)
        if (column.optional && column.shownByDefault)
            keys << column.key;
    return keys;
}

}  // namespace quenda
