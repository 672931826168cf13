/*
 * Keeps the device rows in a vector and offers them to Qt views as a flat table model: rows only
 * at the top level, the shown columns, and display text only. Each change goes through begin/end
 * row calls, dataChanged or the layout signals, so attached proxies and views stay in step, and
 * each change sets the modified flag. The selected index is plain state beside the rows: removal
 * adjusts it, sorting leaves it alone, and setSelectedRow emits only on a real change.
 */
#include "inventory/device_table.h"

#include <utility>
#include <vector>

#include "inventory/row_sort.h"

namespace quenda {

namespace {

const char* const kVisibleHeaders[] = {"Device", "IP", "MAC"};

const std::string& emptyText()
{
    static const std::string empty;
    return empty;
}

QString toQString(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

DeviceTable::DeviceTable(QObject* parent) : QAbstractTableModel(parent) {}

int DeviceTable::rowCount(const QModelIndex& parent) const
{
    // A valid parent asks for the children of a cell, and a flat table has none.
    return parent.isValid() ? 0 : count();
}

int DeviceTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kDeviceShownColumnCount;
}

QVariant DeviceTable::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= count() || index.column() >= kDeviceShownColumnCount)
        return {};
    return toQString(m_rows[static_cast<size_t>(index.row())].shownText(index.column()));
}

QVariant DeviceTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kDeviceShownColumnCount)
        return {};
    // Only the first three sections get a title here; the filter model supplies titles for the
    // optional columns.
    return section < 3 ? QString(kVisibleHeaders[section]) : QString();
}

bool DeviceTable::isValid(int row, int column) const
{
    return row >= 0 && row < count() && column >= 0 && column < kDeviceColumnCount;
}

int DeviceTable::appendRow(DeviceRow row)
{
    // A full table returns kNoRow without signalling the views or setting the modified flag.
    if (isFull())
        return kNoRow;
    const int index = count();
    beginInsertRows({}, index, index);
    m_rows.push_back(std::move(row));
    endInsertRows();
    m_modified = true;
    return index;
}

void DeviceTable::removeDevice(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    m_modified = true;
    // Example: with rows 0..4 and row 3 selected, removing row 1 moves the selection to 2, while
    // removing row 3 keeps index 3, which now holds the former row 4. Removing row 4 while it is
    // selected clamps the selection to 3, and emptying the table gives -1.
    int selected = m_selected;
    if (selected > row)
        --selected;
    if (selected >= count())
        selected = count() - 1;
    setSelectedRow(selected);
}

int DeviceTable::findByMac(std::string_view mac) const
{
    for (int i = 0; i < count(); ++i)
        if (m_rows[static_cast<size_t>(i)].field(ColMac) == mac)
            return i;
    return kNoRow;
}

const std::string& DeviceTable::field(int row, int column) const
{
    return isValid(row, column) ? m_rows[static_cast<size_t>(row)].field(column) : emptyText();
}

void DeviceTable::setField(int row, int column, std::string text)
{
    // Writing equal text is ignored, so a no-op write neither sets the modified flag nor emits
    // dataChanged.
    if (!isValid(row, column) || field(row, column) == text)
        return;
    m_rows[static_cast<size_t>(row)].setField(column, std::move(text));
    m_modified = true;
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

const std::string& DeviceTable::interfaceName(int row) const
{
    return isValid(row, 0) ? m_rows[static_cast<size_t>(row)].interfaceName() : emptyText();
}

void DeviceTable::setInterfaceName(int row, std::string name)
{
    if (!isValid(row, 0) || interfaceName(row) == name)
        return;
    m_rows[static_cast<size_t>(row)].setInterfaceName(std::move(name));
    m_modified = true;
    // The interface name is kept apart from the per-column fields, so the whole row is reported as
    // changed.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole});
}

const DeviceRow* DeviceTable::selectedDevice() const
{
    return m_selected >= 0 && m_selected < count() ? &m_rows[static_cast<size_t>(m_selected)] : nullptr;
}

void DeviceTable::setSelectedRow(int row)
{
    if (row < 0 || row >= count())
        row = kNoRow;
    if (row == m_selected)
        return;
    m_selected = row;
    emit selectedRowChanged(row);
}

void DeviceTable::sortRows(int column, bool ascending)
{
    // A column outside the shown range, or fewer than two rows, leaves the order, the flag and the
    // signals untouched.
    if (column < 0 || column >= kDeviceShownColumnCount || count() < 2)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const auto keyOf = [this, column](int row) -> const std::string& {
        return m_rows[static_cast<size_t>(row)].shownText(column);
    };
    // Where each row came from, so that the views' selections and current rows move with
    // their devices.
    std::vector<int> origin(static_cast<size_t>(count()));
    // origin[i] starts as i and moves with each swap, so after sorting it holds the pre-sort index
    // of the row now at i.
    for (size_t i = 0; i < origin.size(); ++i)
        origin[i] = static_cast<int>(i);
    const auto exchange = [this, &origin](int a, int b) {
        std::swap(m_rows[static_cast<size_t>(a)], m_rows[static_cast<size_t>(b)]);
        std::swap(origin[static_cast<size_t>(a)], origin[static_cast<size_t>(b)]);
    };
    quickSortRows(0, count() - 1, ascending, keyOf, exchange);
    m_modified = true;
    std::vector<int> destination(origin.size());
    // destination inverts origin. Example: if origin is {2,0,1}, old row 2 is now at 0, so
    // destination becomes {1,2,0}.
    for (size_t i = 0; i < origin.size(); ++i)
        destination[static_cast<size_t>(origin[i])] = static_cast<int>(i);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after << (index.isValid() ? this->index(destination[static_cast<size_t>(index.row())], index.column())
                                  : QModelIndex());
    // Persistent indexes held by views and proxies move to their rows' new places before
    // layoutChanged, so selections stay on the same devices.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace quenda
