#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <vector>

#include "history/history_event.h"

namespace quenda {

// The history of one device as the History pane shows it: newest first, narrowed by kind and
// date, one row per event (time UTC, kind, user, summary) and the event's details for the
// selected row.
class HistoryTableModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryTableModel)

public:
    enum Column { ColTime = 0, ColKind, ColUser, ColSummary, ColumnCount };
    // The most events shown at once (the newest).
    static constexpr int kMaxRows = 5000;

    HistoryTableModel(QString workingFolder, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The device (MAC text; empty: none, the list is empty), the kind (empty: all) and the
    // first day (0: all) shown. Each reads the history again.
    void setDevice(const std::string& mac);
    void setFilters(const std::string& kind, std::int64_t sinceMs);
    // Reads the history again with the filters as they are.
    void reload();

    const HistoryEvent* event(int row) const;
    // The event's changes (parameter: old -> new) or, for events without changes, its details.
    QString detailText(int row) const;
    // Why the history could not be read the last time; empty when it could.
    const QString& readError() const { return m_error; }

private:
    QString m_folder;
    HistoryFilter m_filter;
    std::vector<HistoryEvent> m_events;
    QString m_error;
};

}  // namespace quenda
