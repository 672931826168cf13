#pragma once

#include <QAbstractTableModel>

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "locator/location_report.h"

namespace quenda {

// The locating server's table: one row per reporting device, keyed by its MAC text, with
// the fields of its last report and the time of it. Rows are only ever added or updated in
// place, so a view keeps its scroll position and selection while reports pour in.
class LocatingTableModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocatingTableModel)

public:
    enum Column : int {
        ColDeviceName = 0,
        ColModelName = 1,
        ColSerialNumber = 2,
        ColMacAddress = 3,
        ColIpAddress = 4,
        ColFirstPort = 5,
        ColModifiedTime = 13,
    };
    static constexpr int kColumnCount = 14;
    // As many devices as the device table holds: reports of further new MACs are counted
    // and left out, so a flood of forged MACs cannot fill the memory.
    static constexpr int kMaxRows = 700;
    using Row = std::array<std::string, kColumnCount>;

    explicit LocatingTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Header text and width in pixels of a column.
    static const char* header(int column);
    static int columnWidth(int column);

    // Adds the report's row, or updates the row of its MAC; returns the row's index, or -1
    // when the report is of a new MAC and the table is full (it is counted). Fields the
    // report did not carry become empty; port columns beyond its port count keep theirs.
    int applyReport(const LocationReport& report, std::string modifiedTime);
    // Reports left out because the table was full.
    long long droppedReports() const { return m_droppedReports; }

    int count() const { return static_cast<int>(m_rows.size()); }
    const Row& row(int index) const { return m_rows.at(static_cast<size_t>(index)); }
    // The row's 14 texts separated by tabs.
    std::string rowLine(int index) const;

private:
    std::vector<Row> m_rows;
    std::unordered_map<std::string, int> m_byMac;
    long long m_droppedReports = 0;
};

}  // namespace quenda
