#pragma once

#include <QSortFilterProxyModel>

#include <string>
#include <vector>

#include "inventory/device_row_match.h"

namespace quenda {

class DeviceTable;

// The device table as the device list shows it: only the rows the filter box's text matches,
// in the table's own order (the table sorts itself), with headers for the columns the person
// may choose to show.
class DeviceFilterModel final : public QSortFilterProxyModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeviceFilterModel)

public:
    explicit DeviceFilterModel(DeviceTable& table, QObject* parent = nullptr);

    void setFilterText(const QString& text);
    QString filterText() const { return m_text; }
    bool isFiltering() const { return !m_match.matchesEverything(); }
    DeviceTable& table() const { return m_table; }

    // The table row behind a row of this model, and back (-1 when there is none or it is
    // filtered out).
    int tableRow(int row) const;
    int rowOf(int tableRow) const;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    DeviceTable& m_table;
    QString m_text;
    DeviceRowMatch m_match{""};
    std::vector<int> m_searched;
};

}  // namespace quenda
