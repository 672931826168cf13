#pragma once

#include <QDialog>
#include <QTimer>

#include <array>

#include "inventory/probe_session.h"
#include "inventory/quick_connect_session.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace quenda {

class DeviceRowSink;
class Prompter;

// The Quick Connect dialog: an address of four octets, the five fields the device reports,
// "Start", "Add" (once a probe has ended) and "Close", and the status line.
class QuickConnectDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuickConnectDialog)

public:
    QuickConnectDialog(Prompter& prompter, ProbeRunningHook probeRunning, DeviceRowSink& table,
                       ProbeTimings timings = {}, QWidget* parent = nullptr);

    QuickConnectSession& session() { return m_session; }
    void setAddress(const std::array<uint8_t, 4>& octets);
    // The octets typed; an empty octet counts as 0.
    std::array<uint8_t, 4> address() const;
    QLineEdit* octetField(int index) const { return m_octets.at(static_cast<size_t>(index)); }
    QLineEdit* field(int index) const { return m_fields.at(static_cast<size_t>(index)); }
    QLabel* addressLabel() const { return m_addressLabel; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* closeButton() const { return m_close; }
    QLabel* statusLabel() const { return m_status; }

    void reject() override;

private:
    void buildLayout();
    void updateControls(bool probing);
    void showFields();
    void showStatus();

    QuickConnectSession m_session;
    DeviceRowSink& m_table;
    QTimer m_progressTimer;
    std::array<QLineEdit*, 4> m_octets{};
    std::array<QLineEdit*, 5> m_fields{};
    QLabel* m_addressLabel = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_windowBar = nullptr;
};

}  // namespace quenda
