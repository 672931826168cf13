#pragma once

#include <QPointer>
#include <QTableView>

#include <functional>

class QMenu;

namespace quenda {

// The monitor pane: one row per serial port of the monitored device, one column per status
// item the device names. It keeps the selected row (-1 for none) and the one Diagnosis
// window opened from it.
class MonitorPane final : public QTableView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonitorPane)

public:
    // Opens the Diagnosis window for a row; nullptr when none could be opened.
    using DiagnosisOpener = std::function<QWidget*(int row)>;

    explicit MonitorPane(QWidget* parent = nullptr);
    ~MonitorPane() override;

    // A reset of the model (emptied, or a new port list) forgets the selected row.
    void setModel(QAbstractItemModel* model) override;
    void setContextMenu(QMenu* menu) { m_contextMenu = menu; }
    void setDiagnosisOpener(DiagnosisOpener opener) { m_openDiagnosis = std::move(opener); }
    // Runs when the pane goes away (stops the monitoring it showed).
    void setStopHook(std::function<void()> stop) { m_stop = std::move(stop); }

    int selectedPortRow() const { return m_selectedRow; }
    // Makes row the selected row (-1: none) and shows it selected.
    void setSelectedPortRow(int row);

    // Opens the Diagnosis window for the selected row, or gives the open one the focus;
    // nothing without a selected row.
    void openDiagnosis();
    void closeDiagnosis();
    QWidget* diagnosisWindow() const { return m_diagnosis; }

signals:
    void selectedPortRowChanged(int row);
    void diagnosisOpenChanged(bool open);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QMenu* m_contextMenu = nullptr;
    DiagnosisOpener m_openDiagnosis;
    std::function<void()> m_stop;
    QPointer<QWidget> m_diagnosis;
    int m_selectedRow = -1;
};

}  // namespace quenda
