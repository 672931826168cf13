#pragma once

#include <QStringList>

#include <span>
#include <vector>

namespace quenda {

// One column the device list can show: which column of the device table it shows, the key its
// choice is remembered by, its header title and width, whether it is in sight unless the
// person chose otherwise, whether the filter box searches it, and whether the person may hide
// it (name, IP and MAC always stay).
struct DeviceListColumn {
    int tableColumn;
    const char* key;
    const char* title;
    int width;
    bool shownByDefault;
    bool searched;
    bool optional;
};

// Every column the list knows, in the device table's column order. A new column is one more
// entry here: the header's chooser, the filter box and the remembered choice follow it.
std::span<const DeviceListColumn> deviceListColumns();
// The entry for a column of the device table; nullptr when the list has none for it.
const DeviceListColumn* deviceListColumn(int tableColumn);
// The table columns the filter box searches.
std::vector<int> searchedDeviceColumns();
// The keys of the optional columns shown by default.
QStringList defaultShownColumnKeys();

}  // namespace quenda
