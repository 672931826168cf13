#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace quenda {

// The monitor table: one row per serial port ("1", "2", ... in column 0), one column per
// status item the device names, filled by the port list and port status responses.
class MonitorTableModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonitorTableModel)

public:
    static constexpr auto kPortIndexColumn = "Port Index";
    // A damaged port count must not make the table huge.
    static constexpr int kMaxPorts = 256;

    explicit MonitorTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Empties rows and columns.
    void clear();
    // Column "Port Index" and one column per name; one row per port labelled "1".."ports".
    void reset(int ports, const QStringList& columnNames);
    // Writes the texts of port (from 1) into columns 1 onwards; other ports are ignored.
    void setPortTexts(int port, const QStringList& texts);
    QString text(int row, int column) const;
    QStringList columnNames() const { return m_columns; }

private:
    QStringList m_columns;
    std::vector<QStringList> m_rows;
};

}  // namespace quenda
