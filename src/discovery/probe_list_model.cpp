/*
 * Adapts a ProbeSession's rows into a flat nine-column table model. The session owns the rows and
 * check states; the model only forwards its signals as Qt reset, insert and data-changed
 * notifications. Columns 0 to 7 show the row's fields by index, column 8 its interface name, and
 * only column 0 has a check box, whose toggles go back to the session.
 */
#include "discovery/probe_list_model.h"

#include "discovery/probe_session.h"

namespace quenda {

ProbeListModel::ProbeListModel(ProbeSession& session, QObject* parent) : QAbstractTableModel(parent), m_session(session)
{
    connect(&m_session, &ProbeSession::rowsReset, this, [this] {
        // Views re-read every row; nothing of the old list is kept.
        beginResetModel();
        endResetModel();
    });
    connect(&m_session, &ProbeSession::rowAppended, this, [this](int row) {
        // Rows arrive one at a time, so each insert covers the single index the session reports.
        beginInsertRows({}, row, row);
        endInsertRows();
    });
    connect(&m_session, &ProbeSession::checksChanged, this, [this] {
        // Check changes refresh column 0 of every row at once, limited to the check role; with no
        // rows there is no valid range, so nothing is sent.
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
    });
}

int ProbeListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_session.rows().size());
}

int ProbeListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ProbeListModel::data(const QModelIndex& index, int role) const
{
    // Guards against indexes beyond the session's current rows.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount)
        return {};
    if (role == Qt::DisplayRole) {
        const DeviceRow& row = m_session.rows()[static_cast<size_t>(index.row())];
        return QString::fromStdString(index.column() == kInterfaceColumn ? row.interfaceName()
                                                                         : row.field(index.column()));
    }
    if (role == Qt::CheckStateRole && index.column() == 0)
        return m_session.isChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool ProbeListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    // Any value other than Qt::Checked, partially checked included, unchecks the row.
    m_session.setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ProbeListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ProbeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers are given; vertical headers fall back to the view's default.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount)
        return {};
    return QString::fromLatin1(kHeaders[static_cast<size_t>(section)]);
}

}  // namespace quenda
