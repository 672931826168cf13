#pragma once

#include <QAbstractTableModel>

#include <string>
#include <string_view>
#include <vector>

#include "common/device_row.h"

namespace quenda {

// The console's list of known devices: at most 700 rows of nine text columns, in insertion
// order until sorted, and the selected row ("the selected device" everywhere). The list pane
// shows it; probe, quick connect and the device list file add rows; the request engine and
// response handling read and write the selected row's fields.
class DeviceTable final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeviceTable)

public:
    static constexpr int kNoRow = -1;

    explicit DeviceTable(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int count() const { return static_cast<int>(m_rows.size()); }
    bool isFull() const { return count() >= kMaxDevices; }
    // Adds a row at the end; returns its index, or -1 when the table is full.
    int appendRow(DeviceRow row);
    // Removes a row; the selection follows the rows that move up, and stays at the same index
    // when the selected row itself goes (clamped to the last row, -1 when none is left).
    void removeDevice(int row);
    // Index of the first row whose MAC text (column 2) equals the text byte for byte, or -1.
    int findByMac(std::string_view mac) const;
    // A field's text; empty for a row or column that does not exist.
    const std::string& field(int row, int column) const;
    void setField(int row, int column, std::string text);
    // The network interface through which a probe found the device of the row ("" when
    // unknown, or for a row that does not exist).
    const std::string& interfaceName(int row) const;
    void setInterfaceName(int row, std::string name);
    const DeviceRow& row(int index) const { return m_rows.at(static_cast<size_t>(index)); }
    const std::vector<DeviceRow>& rows() const { return m_rows; }

    int selectedRow() const { return m_selected; }
    // The selected row's fields, or nullptr when nothing is selected.
    const DeviceRow* selectedDevice() const;
    void setSelectedRow(int row);

    // Sorts every row by the column's text, ascending or descending; rows exchange all their
    // columns. The selected index is left as it is (the caller finds its device again).
    void sortRows(int column, bool ascending);

    // Whether rows or fields changed since the last clearModified().
    bool isModified() const { return m_modified; }
    void clearModified() { m_modified = false; }

signals:
    void selectedRowChanged(int row);

private:
    bool isValid(int row, int column) const;

    std::vector<DeviceRow> m_rows;
    int m_selected = kNoRow;
    bool m_modified = false;
};

}  // namespace quenda
