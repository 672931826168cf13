/*
 * Holds the monitor table's cells in memory as one QStringList per port, with the column names
 * kept separately. reset builds the skeleton of rows and columns from the port list. setPortTexts
 * fills one row at a time, and views read the cells through data and headerData. Every accessor
 * checks its row and column range, so an out-of-range read returns an empty value.
 */
#include "monitor/monitor_table_model.h"

namespace quenda {

MonitorTableModel::MonitorTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int MonitorTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int MonitorTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant MonitorTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole) {
        // Counts line up by their last digit; the port index column stays left-aligned.
        bool number = false;
        // Column 0 is always left-aligned. Any other cell is right-aligned only when its trimmed
        // text parses as a whole number: " 42 " goes right, "n/a" or "" goes left.
        if (index.column() > 0)
            text(index.row(), index.column()).trimmed().toLongLong(&number);
        return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    if (role != Qt::DisplayRole)
        return {};
    return text(index.row(), index.column());
}

QVariant MonitorTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    return m_columns.at(section);
}

void MonitorTableModel::clear()
{
    beginResetModel();
    m_columns.clear();
    m_rows.clear();
    endResetModel();
}

void MonitorTableModel::reset(int ports, const QStringList& columnNames)
{
    beginResetModel();
    // With ports 3 and names {"Rx","Tx"} there are three columns and rows "1", "2", "3", each with
    // two empty cells.
    m_columns = QStringList{kPortIndexColumn} + columnNames;
    m_rows.clear();
    // The port count is capped at kMaxPorts; zero or a negative count gives a table with columns
    // but no rows.
    for (int port = 1; port <= std::min(ports, kMaxPorts); ++port) {
        QStringList row(m_columns.size());
        row[0] = QString::number(port);
        m_rows.push_back(row);
    }
    endResetModel();
}

void MonitorTableModel::setPortTexts(int port, const QStringList& texts)
{
    if (port < 1 || port > rowCount())
        return;
    QStringList& row = m_rows[static_cast<size_t>(port - 1)];
    // Texts beyond the last column are dropped. When fewer texts come, the later cells keep their
    // old values.
    const qsizetype count = std::min<qsizetype>(texts.size(), row.size() - 1);
    for (qsizetype i = 0; i < count; ++i)
        row[i + 1] = texts[i];
    // The change signal covers every cell from column 1 to the last column, not only the cells
    // that were written.
    emit dataChanged(index(port - 1, 1), index(port - 1, static_cast<int>(row.size()) - 1));
}

QString MonitorTableModel::text(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return m_rows[static_cast<size_t>(row)].value(column);
}

}  // namespace quenda
