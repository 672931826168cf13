#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

#include <array>
#include <memory>

#include "diagnosis/diagnosis_choice.h"
#include "diagnosis/ping_probe.h"

namespace quenda {

class Prompter;
class DiagnosisSettingsStore;

// The port under test, as the monitor table row and the device table give it.
struct DiagnosisTarget {
    QString ipText;    // the device's IP address
    int port = 1;      // 1-based
    QString hostMode;  // the port's host mode text ("TCP" in any letter case allows the TCP stage)
    QString tcpPort;   // the port's TCP port number text
};

struct DiagnosisTimings {
    int pingMs = 1000;     // wait for the echo reply
    int runMs = 5000;      // end of run
    int checkMs = 100;     // received data check
    int connectMs = 5000;  // limit of the TCP connection attempt
};

enum class DiagnosisStage { Ping = 0, Tcp = 1, Data = 2 };
enum class StageResult { NotRun, InProgress, Pass, Fail };
// The colour of a stage's link in the picture: white waiting, green pass, red fail, grey n/a.
enum class LinkState { Waiting, Pass, Fail, NotApplicable };

struct StageReport {
    StageResult result = StageResult::NotRun;
    LinkState link = LinkState::Waiting;
    QString status;
};

// Runs the three stages of a port diagnosis without blocking the thread it lives on: one
// ICMP echo to the device, a TCP connection to the port's TCP port, then the data stage
// (Device: the data is sent; LoopBack: what comes back must equal what was sent; None:
// nothing is sent). Progress is reported by signals; message boxes go to the prompter.
class DiagnosisRunner final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DiagnosisRunner)

public:
    static constexpr int kReceiveLimit = 1024;

    DiagnosisRunner(DiagnosisTarget target, Prompter& prompter, DiagnosisTimings timings = {},
                    QObject* parent = nullptr);
    ~DiagnosisRunner() override;

    const DiagnosisTarget& target() const { return m_target; }
    // Starts a run with the choice (saved first to the store, if given). Ignored while running.
    void run(const DiagnosisChoice& choice, const DiagnosisSettingsStore* store = nullptr);
    bool isRunning() const { return m_running; }

    const StageReport& stage(DiagnosisStage stage) const { return m_stages[static_cast<size_t>(stage)]; }
    const QByteArray& sent() const { return m_sent; }
    const QByteArray& received() const { return m_received; }
    Equipment equipment() const { return m_choice.equipment; }

signals:
    void stageChanged(quenda::DiagnosisStage stage);
    // The data stage has sent what it sends (count 0 when nothing was sent).
    void dataSent(int count);
    // Every check: the received bytes so far.
    void receivedChanged();
    // Five seconds after the start (or at once when the ping fails): the run may be repeated.
    void runEnded();
    // Every stage is decided and the connection closed.
    void finished();

private:
    void reset();
    void setStage(DiagnosisStage stage, StageResult result, LinkState link, const QString& status);
    void setStage(DiagnosisStage stage, StageResult result, LinkState link);
    void pingFinished(PingProbe::Outcome outcome);
    void failFromPing();
    void startTransfer();
    void connected();
    void connectFailed();
    void beginChecks();
    void readArrivals();
    void check();
    void stopChecks();
    void endRun();
    void finishIfDone();
    bool hostModeIsTcp() const;
    QString dataFailText() const;

    DiagnosisTarget m_target;
    Prompter& m_prompter;
    DiagnosisTimings m_timings;
    DiagnosisChoice m_choice;
    std::array<StageReport, 3> m_stages;
    QByteArray m_sent;
    QByteArray m_received;
    bool m_running = false;
    bool m_runOver = false;
    bool m_checking = false;
    bool m_connected = false;
    PingProbe m_ping;
    std::unique_ptr<QTcpSocket> m_socket;
    QTimer m_connectLimit;
    QTimer m_endOfRun;
    QTimer m_check;
};

}  // namespace quenda
