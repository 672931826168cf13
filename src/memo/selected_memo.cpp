/*
 * Holds the text of the selected device's memo. It reloads on each table signal that can change
 * which device is selected or its MAC, and emits textChanged only when the text really differs, so
 * the pane is not refilled needlessly.
 */
#include "memo/selected_memo.h"

#include "inventory/device_table.h"
#include "memo/memo_store.h"

namespace quenda {

SelectedMemo::SelectedMemo(const DeviceTable& table, const MemoStore& store, QObject* parent)
    : QObject(parent), m_table(table), m_store(store)
{
    connect(&table, &DeviceTable::selectedRowChanged, this, &SelectedMemo::reload);
    connect(&table, &DeviceTable::layoutChanged, this, &SelectedMemo::reload);
    connect(&table, &DeviceTable::modelReset, this, &SelectedMemo::reload);
    connect(&table, &DeviceTable::rowsRemoved, this, &SelectedMemo::reload);
    connect(&table, &DeviceTable::dataChanged, this, [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
        const int row = m_table.selectedRow();
        // Only a change covering both the selected row and the MAC column can change which file is
        // read. For example, with row 4 selected, a change over rows 2 to 5 that spans ColMac
        // reloads, while rows 0 to 3 do not.
        if (row >= topLeft.row() && row <= bottomRight.row() && topLeft.column() <= ColMac &&
            ColMac <= bottomRight.column())
            reload();
    });
    // Reads once here so that text() is correct before any signal arrives.
    reload();
}

void SelectedMemo::reload()
{
    const DeviceRow* device = m_table.selectedDevice();
    const QString text =
        device ? QString::fromStdString(memoTextForDisplay(m_store.read(device->field(ColMac)))) : QString();
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged(m_text);
}

}  // namespace quenda
