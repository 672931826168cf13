/*
 * Sits between the device table and the list view. It keeps only the rows whose searched columns
 * hold the filter text, in any letter case, and maps view rows to table rows and back. Sorting is
 * left to the table, and the proxy follows the table's layout signals. Optional columns take their
 * header titles from the column list; other headers come from the table.
 */
#include "inventory/gui/device_filter_model.h"

#include "inventory/device_table.h"
#include "inventory/gui/device_list_columns.h"

namespace quenda {

DeviceFilterModel::DeviceFilterModel(DeviceTable& table, QObject* parent)
    : QSortFilterProxyModel(parent), m_table(table), m_searched(searchedDeviceColumns())
{
    setObjectName("DeviceFilterModel");
    setSourceModel(&table);
    // A changed field may move its row in or out of sight.
    setDynamicSortFilter(true);
}

void DeviceFilterModel::setFilterText(const QString& text)
{
    if (text == m_text)
        return;
    // The match is built before any member changes, and invalidateRowsFilter then runs
    // filterAcceptsRow again for every table row.
    const DeviceRowMatch match(text.toStdString());
    m_text = text;
    m_match = match;
    invalidateRowsFilter();
}

int DeviceFilterModel::tableRow(int row) const
{
    const QModelIndex source = mapToSource(index(row, 0));
    return source.isValid() ? source.row() : -1;
}

int DeviceFilterModel::rowOf(int tableRow) const
{
    if (tableRow < 0 || tableRow >= m_table.count())
        return -1;
    const QModelIndex shown = mapFromSource(m_table.index(tableRow, 0));
    return shown.isValid() ? shown.row() : -1;
}

QVariant DeviceFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const DeviceListColumn* column = deviceListColumn(section);
        if (column && column->optional)
            return QString(column->title);
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

bool DeviceFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (sourceParent.isValid() || m_match.matchesEverything())
        return true;
    return m_match.matches(m_table.row(sourceRow), m_searched);
}

}  // namespace quenda
