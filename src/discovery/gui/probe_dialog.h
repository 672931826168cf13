#pragma once

#include <QDialog>
#include <QTimer>

#include "discovery/probe_list_model.h"
#include "discovery/probe_session.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace quenda {

class DeviceRowSink;
class Prompter;

// The Probe dialog: probes on opening and on "Start" (through every interface, or the one
// chosen), lists one row per device with a check box and the interface it answered on, and
// adds the ticked rows to the device table. While the 5-s window runs its buttons are
// disabled and a bar counts the window down beside the number of answers so far. It opens
// large enough for every visible column and eight rows, and keeps its size while it probes.
class ProbeDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProbeDialog)

public:
    ProbeDialog(Prompter& prompter, ProbeRunningHook probeRunning, DeviceRowSink& table, ProbeTimings timings = {},
                QWidget* parent = nullptr);

    ProbeSession& session() { return m_session; }
    QTableView* list() const { return m_list; }
    QCheckBox* selectAllBox() const { return m_selectAll; }
    // "All interfaces", then each interface a probe can go through.
    QComboBox* interfaceBox() const { return m_interface; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* closeButton() const { return m_close; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* answersLabel() const { return m_answers; }
    QProgressBar* windowBar() const { return m_windowBar; }

    void reject() override;

private:
    void buildLayout();
    void setUpList();
    int columnWidth(int column) const;
    QSize listSize(int rows) const;
    void updateButtons(bool probing);
    void showStatus();
    void showProgress();
    void startProbe();

    ProbeSession m_session;
    ProbeListModel m_model;
    DeviceRowSink& m_table;
    QTimer m_progressTimer;
    QCheckBox* m_selectAll = nullptr;
    QComboBox* m_interface = nullptr;
    QTableView* m_list = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_answers = nullptr;
    QProgressBar* m_windowBar = nullptr;
};

}  // namespace quenda
