#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

#include <vector>

#include "config/configuration_comparison.h"
#include "config/configuration_list.h"
#include "config/parameter_model.h"
#include "config/port_rows.h"

namespace quenda {

// The configuration list: one display row per parameter row shown (class, parameter and
// value cells), narrowed by the class filter and the port filter, with the modified marks
// and access codes of the rows behind them. The configuration view is a thin view over it
// and picks the colours from ModifiedRole, DetailRowRole and isStale().
class ConfigurationListModel final : public QAbstractTableModel, public ConfigurationList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfigurationListModel)

public:
    enum Column { ColClass = 0, ColParameter = 1, ColValue = 2 };
    enum Role {
        ModelRowRole = Qt::UserRole + 1,  // int, -1 for the "Detail Configuration" row
        AccessCodeRole,                   // int: 1 R/W, 2 R/O, 3 HIDDEN, 0 other
        ModifiedRole,                     // bool
        DetailRowRole,                    // bool
        ComparedValueRole,                // QString: the compared value that differs; invalid when none
    };

    static constexpr int kRowsPerPort = quenda::kRowsPerPort;
    static constexpr int kPortClassEntry = quenda::kPortClassEntry;
    static constexpr int kMaxModelRow = ParameterModel::kMaxRows - 1;
    static constexpr auto kDetailConfiguration = "Detail Configuration";
    static constexpr auto kAllPorts = "All ports";

    explicit ConfigurationListModel(ParameterModel& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // ConfigurationList
    void clearRows() override;
    void showLoadedRows() override;
    void appendDetailRow() override;
    int displayRowCount() const override { return static_cast<int>(m_rows.size()); }
    int modelRowForDisplayRow(int displayRow) const override;
    std::string valueText(int displayRow) const override;

    // Class filter entry n (0: "All classes"): becomes the slot's selected entry, the list
    // shows its rows. The get for it is the caller's to request.
    void showClassEntry(int entry);
    // The 21 rows of port p of class filter entry classEntry; p = 0 ("All ports") shows the
    // rows of class filter entry 5.
    void showPort(int classEntry, int port);
    int selectedPort() const { return m_port; }
    // Model row of display row 0.
    int firstModelRow() const { return m_firstModelRow; }

    QStringList classFilterEntries() const;
    // "All ports", then "/Port/1" .. "/Port/n".
    static QStringList portFilterEntries(int portCount);

    QString value(int displayRow) const;
    void setValueByDisplayRow(int displayRow, const QString& text);
    // Display row = model row - first row shown; rows not shown are ignored.
    void setValueByModelRow(int modelRow, const QString& text);

    AccessCode accessCode(int displayRow) const;
    const ValueNames& valueNames(int displayRow) const;
    // The row's unit ("bps"), empty when it has none.
    QString unit(int displayRow) const;
    // The text a value typed into the row becomes when its entry is committed (the unit added).
    QString committedText(int displayRow, const QString& typed) const;
    // Why the text cannot be stored in the row as typed; nullopt when it can.
    std::optional<std::string> entryProblem(int displayRow, const QString& text) const;
    bool isDetailRow(int displayRow) const;
    bool isModified(int displayRow) const;
    // How many shown rows are marked to be sent.
    int modifiedRowCount() const;
    void markModified(int displayRow);
    void clearModifiedMarkOfModelRow(int modelRow);
    // Clears the marks of display rows 0 .. displayRow - 1 (the part of a set acknowledged).
    void clearModifiedMarksBefore(int displayRow);
    void clearAllModifiedMarks();

    // The shown rows as a comparison takes them (see isComparedParameter()).
    std::vector<ComparedRow> comparedRows() const;
    // The row's identifier; empty for the "Detail Configuration" row.
    std::string identifier(int displayRow) const;
    // The identifier of every shown row, in display order.
    std::vector<std::string> shownKeys() const;
    // The identifiers of the rows of each list the filters can show: every class filter entry
    // and every port of a class with ports.
    std::vector<ListKeys> savedViewKeys() const;
    // The device's own name or IP address row, which a configuration does not carry to
    // another unit.
    bool isUnitIdentityRow(int displayRow) const;
    // Marks the rows whose value differs from a compared configuration, with that value. A row's
    // mark goes when its value is set (the next read) and all go when the rows are shown anew.
    void markDifferences(const std::vector<ValueDifference>& differences);
    bool hasDifferenceMark(int displayRow) const;

    // Every value is drawn red while the shown values are stale.
    bool isStale() const { return m_stale; }
    void setStale(bool stale);

    // Replaces each value that is a defined value's number in decimal by that value's name.
    void showDefinedValueNames();

signals:
    // The class filter entries were replaced by a definition load.
    void classFilterReloaded();

private:
    struct DisplayRow {
        int modelRow = -1;
        QString classText;
        QString label;
        QString value;
        std::optional<QString> comparedValue;
    };

    bool isDisplayRow(int displayRow) const { return displayRow >= 0 && displayRow < displayRowCount(); }
    void showModelRows(int first, int end);
    // The identifiers of model rows first .. end - 1 as showModelRows() shows them, and how
    // many of them Save writes.
    ListKeys keysOfRows(int first, int end) const;
    DisplayRow displayRowFor(int modelRow) const;
    void valuesChanged(int firstDisplayRow, int lastDisplayRow);

    ParameterModel& m_model;
    std::vector<DisplayRow> m_rows;
    int m_firstModelRow = 0;
    int m_port = 0;
    bool m_stale = false;
};

}  // namespace quenda
