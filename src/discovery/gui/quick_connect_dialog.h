#pragma once

#include <QDialog>
#include <QTimer>

#include <array>

#include "discovery/quick_connect_session.h"
#include "discovery/sweep_list_model.h"
#include "discovery/sweep_session.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace quenda {

class DeviceRowSink;
class Prompter;

// The Quick Connect dialog: an address field, the five fields the device reports, "Start",
// "Add" (once a probe has ended) and "Close", and the status line. The address field also takes
// a range (a.b.c.d-e.f.g.h or a.b.c.d/n): "Start" then sweeps it, the list below shows the
// devices found, the bar and the line under it the addresses probed and devices found, and
// "Add" adds every device found.
class QuickConnectDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuickConnectDialog)

public:
    // Rows the device list shows without scrolling at the dialog's size.
    static constexpr int kVisibleRows = 8;
    // Rows the list keeps in sight on a screen too small for kVisibleRows.
    static constexpr int kLeastRows = 3;

    QuickConnectDialog(Prompter& prompter, ProbeRunningHook probeRunning, DeviceRowSink& table,
                       ProbeTimings timings = {}, QWidget* parent = nullptr, SweepPacing pacing = {});

    QuickConnectSession& session() { return m_session; }
    SweepSession& sweepSession() { return m_sweep; }
    void setAddress(const std::array<uint8_t, 4>& octets);
    QLineEdit* addressField() const { return m_addressField; }
    QLineEdit* field(int index) const { return m_fields.at(static_cast<size_t>(index)); }
    QLabel* addressLabel() const { return m_addressLabel; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* closeButton() const { return m_close; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* progressLabel() const { return m_progress; }
    QProgressBar* progressBar() const { return m_windowBar; }
    QTableView* deviceList() const { return m_list; }

    void reject() override;

private:
    void buildLayout();
    void setUpList();
    void start();
    void add();
    bool isProbing() const { return m_session.isProbing() || m_sweep.isProbing(); }
    void updateControls();
    void showFields();
    void showStatus();
    void showProgress();

    QuickConnectSession m_session;
    SweepSession m_sweep;
    SweepListModel m_model;
    DeviceRowSink& m_table;
    QTimer m_progressTimer;
    bool m_sweeping = false;  // the last "Start" swept a range
    QLineEdit* m_addressField = nullptr;
    std::array<QLineEdit*, 5> m_fields{};
    QLabel* m_addressLabel = nullptr;
    QTableView* m_list = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_progress = nullptr;
    QProgressBar* m_windowBar = nullptr;
};

}  // namespace quenda
