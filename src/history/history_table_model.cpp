/*
 * Holds one device's history events for a Qt table view. setDevice() and setFilters() change the
 * HistoryFilter kept in m_filter and call reload(), which resets the model around a fresh
 * readHistory() of the working folder. data(), event() and detailText() only read the rows in
 * m_events, so a view sees exactly what the last reload left there. A failed read leaves the model
 * empty and its reason in readError().
 */
#include "history/history_table_model.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "history/history_export.h"
#include "history/history_reader.h"

namespace quenda {

HistoryTableModel::HistoryTableModel(QString workingFolder, QObject* parent)
    : QAbstractTableModel(parent), m_folder(std::move(workingFolder))
{
    // Every read asks for at most kMaxRows events, and the filter setters leave this limit as it
    // is.
    m_filter.limit = kMaxRows;
}

int HistoryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_events.size());
}

int HistoryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryTableModel::data(const QModelIndex& index, int role) const
{
    // An invalid index or a row past the held events gives an empty value, and a tooltip shows the
    // same text as the cell.
    const HistoryEvent* e = index.isValid() ? event(index.row()) : nullptr;
    if (!e || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    switch (index.column()) {
    case ColTime:
        // timeMs is milliseconds since the epoch, shown in UTC; e.g. 0 gives 1970-01-01 00:00:00.
        return QDateTime::fromMSecsSinceEpoch(e->timeMs, Qt::UTC).toString("yyyy-MM-dd HH:mm:ss");
    case ColKind: return QString::fromStdString(e->kind);
    case ColUser: return QString::fromStdString(e->user);
    case ColSummary: return QString::fromStdString(e->summary);
    default: return {};
    }
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColTime: return QStringLiteral("Time (UTC)");
    case ColKind: return QStringLiteral("Kind");
    case ColUser: return QStringLiteral("User");
    case ColSummary: return QStringLiteral("Summary");
    default: return {};
    }
}

void HistoryTableModel::setDevice(const std::string& mac)
{
    m_filter.mac = mac;
    reload();
}

void HistoryTableModel::setFilters(const std::string& kind, std::int64_t sinceMs)
{
    m_filter.kind = kind;
    m_filter.sinceMs = sinceMs;
    reload();
}

void HistoryTableModel::reload()
{
    beginResetModel();
    m_events.clear();
    m_error.clear();
    // With no device chosen nothing is read, so the list stays empty and readError() stays empty
    // too.
    if (!m_filter.mac.empty()) {
        // On a failed read, readHistory() fills m_error and the rows stay cleared.
        if (auto events = readHistory(m_folder, m_filter, &m_error))
            m_events = std::move(*events);
    }
    endResetModel();
}

const HistoryEvent* HistoryTableModel::event(int row) const
{
    // Checked against the held rows, so a caller may pass any row, -1 included, and gets nullptr
    // when it is out of range.
    return row >= 0 && row < rowCount() ? &m_events[static_cast<size_t>(row)] : nullptr;
}

QString HistoryTableModel::detailText(int row) const
{
    const HistoryEvent* e = event(row);
    if (!e)
        return {};
    // Events with parameter changes show only those lines; the JSON details are the fallback.
    const std::string changes = historyChangeLines(*e);
    if (!changes.empty())
        return QString::fromStdString(changes).trimmed();
    // One "name: value" line per member; a list's items one per line below its name.
    QStringList lines;
    // Details that are not a JSON object give an empty object here, so the text comes out empty.
    const QJsonObject details = QJsonDocument::fromJson(QByteArray::fromStdString(e->details)).object();
    for (auto member = details.begin(); member != details.end(); ++member) {
        const QJsonValue value = member.value();
        if (value.isArray()) {
            lines << member.key() + ":";
            for (const QJsonValue& item : value.toArray())
                lines << "    " + item.toVariant().toString();
        } else {
            lines << member.key() + ": " + value.toVariant().toString();
        }
    }
    return lines.join('\n');
}

}  // namespace quenda
