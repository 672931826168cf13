/*
 * Presents SweepSession's rows as a read-only table. The model holds no copy of the rows and reads
 * them from the session on each call; the session's signals only tell views to reset or to insert
 * one row.
 */
#include "discovery/sweep_list_model.h"

#include "discovery/probe_list_model.h"
#include "discovery/sweep_session.h"

namespace quenda {

// The headers come from ProbeListModel::kHeaders, so this model must not have more columns than
// that array covers.
static_assert(SweepListModel::kColumnCount <= ProbeListModel::kColumnCount);

SweepListModel::SweepListModel(SweepSession& session, QObject* parent) : QAbstractTableModel(parent), m_session(session)
{
    connect(&m_session, &SweepSession::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&m_session, &SweepSession::rowAppended, this, [this](int row) {
        // The row already exists in the session when rowAppended arrives, so the begin and end
        // calls come back to back.
        beginInsertRows({}, row, row);
        endInsertRows();
    });
}

int SweepListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_session.rows().size());
}

int SweepListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant SweepListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumnCount || role != Qt::DisplayRole)
        return {};
    return QString::fromStdString(m_session.rows()[static_cast<size_t>(index.row())].field(index.column()));
}

QVariant SweepListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount)
        return {};
    return QString::fromLatin1(ProbeListModel::kHeaders[static_cast<size_t>(section)]);
}

}  // namespace quenda
