/*
 * Adapts the console's DeviceTable to the DeviceRowSink interface through which Probe and Quick
 * Connect add devices. Each call goes straight to the table with the same arguments, with strings
 * and rows moved on. The sink holds only a reference, so the table must outlive it.
 */
#pragma once

#include "discovery/device_row_sink.h"
#include "inventory/device_table.h"

namespace quenda {

// The console's device table as the target of Probe and Quick Connect "Add".
class DeviceTableSink final : public DeviceRowSink {
public:
    explicit DeviceTableSink(DeviceTable& table) : m_table(table) {}

    int findByMac(std::string_view mac) const override { return m_table.findByMac(mac); }
    const std::string& field(int row, int column) const override { return m_table.field(row, column); }
    void setField(int row, int column, std::string text) override { m_table.setField(row, column, std::move(text)); }
    void setInterfaceName(int row, std::string name) override { m_table.setInterfaceName(row, std::move(name)); }
    int appendRow(DeviceRow row) override { return m_table.appendRow(std::move(row)); }

private:
    DeviceTable& m_table;
};

}  // namespace quenda
