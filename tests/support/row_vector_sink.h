/*
 * Keeps device rows in a public vector addressed by index, so a test can set up and read the table
 * directly. appendRow refuses rows past the capacity, which defaults to kMaxDevices.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "discovery/device_row_sink.h"

namespace quenda::test {

// A device row with the nine fields given.
inline DeviceRow rowOf(std::array<std::string, 9> fields)
{
    DeviceRow row;
    row.fields = std::move(fields);
    return row;
}

// A device table stand-in: rows in a vector, with a capacity to test a full table.
class RowVectorSink final : public DeviceRowSink {
public:
    explicit RowVectorSink(size_t capacity = kMaxDevices) : m_capacity(capacity) {}

    int findByMac(std::string_view mac) const override
    {
        // Linear scan: with duplicate MACs the first row wins, and -1 means no match.
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].field(ColMac) == mac)
                return static_cast<int>(i);
        return -1;
    }
    // at() throws on a row out of range, including -1, which converts to a huge size_t.
    const std::string& field(int row, int column) const override { return rows.at(static_cast<size_t>(row)).field(column); }
    void setField(int row, int column, std::string text) override
    {
        rows.at(static_cast<size_t>(row)).setField(column, std::move(text));
    }
    void setInterfaceName(int row, std::string name) override
    {
        rows.at(static_cast<size_t>(row)).setInterfaceName(std::move(name));
    }
    int appendRow(DeviceRow row) override
    {
        // With capacity 2 and two rows, a third append returns -1 and leaves rows unchanged.
        if (rows.size() >= m_capacity)
            return -1;
        rows.push_back(std::move(row));
        return static_cast<int>(rows.size()) - 1;
    }

    std::vector<DeviceRow> rows;

private:
    size_t m_capacity;
};

}  // namespace quenda::test
