#pragma once

#include <string>
#include <string_view>

#include "common/device_row.h"

namespace quenda {

// What adding probed devices needs of the device table: find a row by MAC, change a field,
// record the interface a device was found through, append a row (-1 when the table is full).
class DeviceRowSink {
public:
    virtual ~DeviceRowSink() = default;
    virtual int findByMac(std::string_view mac) const = 0;
    virtual const std::string& field(int row, int column) const = 0;
    virtual void setField(int row, int column, std::string text) = 0;
    virtual void setInterfaceName(int row, std::string name) = 0;
    virtual int appendRow(DeviceRow row) = 0;
};

}  // namespace quenda
