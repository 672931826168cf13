/*
 * Keeps one row of 14 texts per MAC seen in location reports and serves them to Qt views as a flat
 * table. applyReport appends a row for a new MAC, up to 700 rows, or overwrites the row already
 * held for it, then signals the whole row as changed. m_byMac maps each MAC text to its row index;
 * those indexes stay valid because rows are only appended, never removed or reordered.
 */
#include "locator/locating_table_model.h"

namespace quenda {

namespace {

// Ordered as the Column enum: the eight entries from index 5 to 12 are the port columns between
// ColFirstPort and ColModifiedTime.
constexpr const char* kHeaders[LocatingTableModel::kColumnCount] = {
    "Device Name", "Model Name", "Serial Number", "Mac Address", "IP Address", "Port 1",        "Port 2",
    "Port 3",      "Port 4",     "Port 5",        "Port 6",      "Port 7",     "Port 8",        "Modified Time",
};
constexpr int kTextWidth = 100;
constexpr int kPortWidth = 70;

}  // namespace

LocatingTableModel::LocatingTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int LocatingTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent, that is any item, has no children.
    return parent.isValid() ? 0 : count();
}

int LocatingTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant LocatingTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= count() || index.column() >= kColumnCount)
        return {};
    const std::string& text = m_rows[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant LocatingTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return {};
    return QString(kHeaders[section]);
}

const char* LocatingTableModel::header(int column)
{
    return column >= 0 && column < kColumnCount ? kHeaders[column] : "";
}

int LocatingTableModel::columnWidth(int column)
{
    // Columns 5 to 12 get 70 pixels; every other column, out-of-range ones included, gets 100.
    return column >= ColFirstPort && column < ColModifiedTime ? kPortWidth : kTextWidth;
}

int LocatingTableModel::applyReport(const LocationReport& report, std::string modifiedTime)
{
    int index = 0;
    if (const auto found = m_byMac.find(report.mac); found != m_byMac.end()) {
        index = found->second;
    } else {
        // The cap applies to new MACs only; a MAC already in the table is still updated at 700
        // rows.
        if (count() >= kMaxRows) {
            ++m_droppedReports;
            return -1;
        }
        index = count();
        // The append and the map entry sit between begin and end so views see the new row count in
        // step with the data.
        beginInsertRows({}, index, index);
        m_rows.emplace_back();
        m_byMac.emplace(report.mac, index);
        endInsertRows();
    }
    Row& row = m_rows[static_cast<size_t>(index)];
    row[ColDeviceName] = report.deviceName;
    row[ColModelName] = report.modelName;
    row[ColSerialNumber] = report.serialNumber;
    row[ColMacAddress] = report.mac;
    row[ColIpAddress] = report.ip;
    // A report with fewer than eight ports leaves the remaining port columns as they were: three
    // ports overwrite columns 5 to 7, while columns 8 to 12 keep earlier texts.
    for (size_t port = 0; port < report.ports.size() && port < LocationReport::kPortColumns; ++port)
        row[ColFirstPort + port] = report.ports[port];
    row[ColModifiedTime] = std::move(modifiedTime);
    // Emitted for new and updated rows alike, over columns 0 to 13.
    emit dataChanged(this->index(index, 0), this->index(index, kColumnCount - 1), {Qt::DisplayRole});
    return index;
}

std::string LocatingTableModel::rowLine(int index) const
{
    std::string line;
    for (int column = 0; column < kColumnCount; ++column) {
        if (column > 0)
            line += '\t';
        // row() uses at(), so an index outside the table throws std::out_of_range.
        line += row(index)[static_cast<size_t>(column)];
    }
    return line;
}

}  // namespace quenda
