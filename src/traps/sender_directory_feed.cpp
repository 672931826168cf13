/*
 * Copies the device table's IP and MAC columns into the directory at construction. It does so
 * again after every reset, insertion, removal, data change or layout change of the table model.
 * Each refresh rebuilds the whole directory rather than patching it.
 */
#include "traps/sender_directory_feed.h"

#include "inventory/device_table.h"

namespace quenda {

SenderDirectoryFeed::SenderDirectoryFeed(const DeviceTable& table, SenderDirectory& directory, QObject* parent)
    : QObject(parent), m_table(table), m_directory(directory)
{
    // Filled now, so lookups work before the table first changes.
    refresh();
    const auto refreshAll = [this] { refresh(); };
    connect(&table, &QAbstractItemModel::modelReset, this, refreshAll);
    connect(&table, &QAbstractItemModel::rowsInserted, this, refreshAll);
    connect(&table, &QAbstractItemModel::rowsRemoved, this, refreshAll);
    connect(&table, &QAbstractItemModel::dataChanged, this, refreshAll);
    connect(&table, &QAbstractItemModel::layoutChanged, this, refreshAll);
}

void SenderDirectoryFeed::refresh()
{
    std::vector<std::pair<std::string, std::string>> rows;
    rows.reserve(m_table.rows().size());
    for (const DeviceRow& row : m_table.rows())
        rows.emplace_back(row.field(ColIp), row.field(ColMac));
    m_directory.replace(rows);
}

}  // namespace quenda
