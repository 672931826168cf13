#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "common/working_directory.h"
#include "diagnosis/diagnosis_runner.h"
#include "diagnosis/diagnosis_settings_store.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace quenda {

class DiagnosisDataBoxes;
class DiagnosisPicture;
class Prompter;

// The device whose port is diagnosed, as the device table names it.
struct DiagnosisDevice {
    QString name;
    QString ipText;
    QString macText;
};

// The Diagnosis window of one serial port: the equipment on the port, the data to send and
// the data received, the picture of the three stages, and the "Diagnosis" and "Close"
// buttons. It deletes itself when closed; it never blocks the window that opened it.
class DiagnosisWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DiagnosisWindow)

public:
    // For the monitor table's row: port number (1-based), host mode text and TCP port text.
    static DiagnosisWindow* open(const DiagnosisDevice& device, int port, const QString& hostMode,
                                 const QString& tcpPort, const WorkingDirectory& directory, Prompter& prompter,
                                 QWidget* parent = nullptr, DiagnosisTimings timings = {});

    DiagnosisWindow(const DiagnosisDevice& device, int port, const QString& hostMode, const QString& tcpPort,
                    const WorkingDirectory& directory, Prompter& prompter, QWidget* parent = nullptr,
                    DiagnosisTimings timings = {});
    ~DiagnosisWindow() override;

    // The runner behind the window (tests wait on its signals).
    DiagnosisRunner& runner() { return m_runner; }
    QComboBox* equipmentList() const { return m_equipment; }
    DiagnosisDataBoxes* sendBoxes() const { return m_send; }
    DiagnosisDataBoxes* receivedBoxes() const { return m_received; }
    QPushButton* diagnosisButton() const { return m_run; }
    QPushButton* closeButton() const { return m_close; }
    DiagnosisPicture* picture() const { return m_picture; }

    // Runs the test (the "Diagnosis" button).
    void startDiagnosis();

private:
    void equipmentChanged(int index);
    void setBusy(bool busy);
    void showReceived();
    Equipment currentEquipment() const;

    DiagnosisSettingsStore m_store;
    DiagnosisRunner m_runner;
    DiagnosisPicture* m_picture;
    QComboBox* m_equipment;
    QLabel* m_equipmentText;
    DiagnosisDataBoxes* m_send;
    DiagnosisDataBoxes* m_received;
    QPushButton* m_run;
    QPushButton* m_close;
};

}  // namespace quenda
