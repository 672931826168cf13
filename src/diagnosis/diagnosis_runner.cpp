/*
 * Drives one diagnosis run as a chain of Qt signal handlers. run checks the address and starts the
 * ping. pingFinished then either ends everything through failFromPing or moves on to
 * startTransfer, which opens a TCP socket guarded by the connect timer or goes straight to
 * beginChecks. beginChecks starts the end-of-run timer and the repeating check timer; check
 * decides the data stage from the sent and received bytes and calls stopChecks once it has, while
 * endRun marks the run over. Stage reports, byte buffers and flags are shared by all handlers and
 * cleared by reset.
 */
#include "diagnosis/diagnosis_runner.h"

#include <QHostAddress>

#include "common/prompter.h"
#include "diagnosis/diagnosis_settings_store.h"

namespace quenda {

DiagnosisRunner::DiagnosisRunner(DiagnosisTarget target, Prompter& prompter, DiagnosisTimings timings, QObject* parent)
    : QObject(parent), m_target(std::move(target)), m_prompter(prompter), m_timings(timings)
{
    // Both timers fire once per run; m_check is left repeating so that it polls the received data.
    m_connectLimit.setSingleShot(true);
    m_endOfRun.setSingleShot(true);
    connect(&m_ping, &PingProbe::finished, this, &DiagnosisRunner::pingFinished);
    connect(&m_connectLimit, &QTimer::timeout, this, &DiagnosisRunner::connectFailed);
    connect(&m_endOfRun, &QTimer::timeout, this, &DiagnosisRunner::endRun);
    connect(&m_check, &QTimer::timeout, this, &DiagnosisRunner::check);
}

DiagnosisRunner::~DiagnosisRunner()
{
    // Signals are cut before abort so that anything abort emits reaches no handler of this object
    // while it is being destroyed.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void DiagnosisRunner::setStage(DiagnosisStage stage, StageResult result, LinkState link, const QString& status)
{
    m_stages[static_cast<size_t>(stage)] = {result, link, status};
    emit stageChanged(stage);
}

void DiagnosisRunner::setStage(DiagnosisStage stage, StageResult result, LinkState link)
{
    // Keeps the current status text; only the result and the link colour change.
    setStage(stage, result, link, this->stage(stage).status);
}

bool DiagnosisRunner::hostModeIsTcp() const
{
    // Upper-casing makes "tcp" and "Tcp" match, but surrounding blanks do not.
    return m_target.hostMode.toUpper() == QLatin1String("TCP");
}

QString DiagnosisRunner::dataFailText() const
{
    switch (m_choice.equipment) {
    case Equipment::Device: return QStringLiteral("Data Transfer to\nDevice Failed");
    case Equipment::LoopBack: return QStringLiteral("LoopBack Test\nFail");
    case Equipment::None: break;
    }
    return {};
}

void DiagnosisRunner::reset()
{
    m_stages = {};
    m_sent.clear();
    m_received.clear();
    m_runOver = false;
    m_checking = false;
    m_connected = false;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        // release hands the socket to deleteLater, so it is never deleted inside one of its own
        // signal handlers; m_socket is null afterwards.
        m_socket.release()->deleteLater();
    }
    // Every stage is announced so views drop the previous run's results.
    for (DiagnosisStage stage : {DiagnosisStage::Ping, DiagnosisStage::Tcp, DiagnosisStage::Data})
        emit stageChanged(stage);
    emit receivedChanged();
}

void DiagnosisRunner::run(const DiagnosisChoice& choice, const DiagnosisSettingsStore* store)
{
    // m_running is cleared again only by failFromPing or endRun.
    if (m_running)
        return;
    m_running = true;
    m_choice = choice;
    reset();
    // The choice is saved before any network step, so it is kept even when the run fails at once.
    if (store)
        store->save(m_target.port, choice);

    QHostAddress address;
    // An IPv6 literal also fails here and is reported as host not found.
    if (!address.setAddress(m_target.ipText) || address.protocol() != QAbstractSocket::IPv4Protocol) {
        // Only numeric IPv4 addresses are tried: a name lookup could leave this host.
        setStage(DiagnosisStage::Ping, StageResult::Fail, LinkState::Waiting,
                 QStringLiteral("Host not found: %1").arg(m_target.ipText));
        failFromPing();
        return;
    }
    setStage(DiagnosisStage::Ping, StageResult::InProgress, LinkState::Waiting);
    m_ping.start(address.toIPv4Address(), m_timings.pingMs);
}

void DiagnosisRunner::pingFinished(PingProbe::Outcome outcome)
{
    switch (outcome) {
    case PingProbe::Outcome::Replied:
        setStage(DiagnosisStage::Ping, StageResult::Pass, LinkState::Pass, QStringLiteral("Ping O.K"));
        startTransfer();
        return;
    case PingProbe::Outcome::TimedOut:
        setStage(DiagnosisStage::Ping, StageResult::Fail, LinkState::Fail, QStringLiteral("Request time out"));
        break;
    case PingProbe::Outcome::SocketError:
        m_prompter.showMessage("", "Socket error!", MessageIcon::Error);
        setStage(DiagnosisStage::Ping, StageResult::Fail, LinkState::Waiting, QString());
        break;
    }
    failFromPing();
}

// Without an answered ping neither the connection nor the data is tried.
void DiagnosisRunner::failFromPing()
{
    setStage(DiagnosisStage::Tcp, StageResult::Fail, LinkState::Fail, QStringLiteral("TCP Connection Fail"));
    setStage(DiagnosisStage::Data, StageResult::Fail, LinkState::Fail, dataFailText());
    m_runOver = true;
    // No timers have been started, so the run ends here and finished follows at once instead of
    // through finishIfDone.
    m_running = false;
    emit runEnded();
    emit finished();
}

void DiagnosisRunner::startTransfer()
{
    // With nothing attached the TCP stage is grey, but the checks still run so that the run ends
    // on the normal timers.
    if (m_choice.equipment == Equipment::None) {
        setStage(DiagnosisStage::Tcp, StageResult::NotRun, LinkState::NotApplicable,
                 QStringLiteral("Nothing is connected\nto serial port"));
        beginChecks();
        return;
    }
    if (!hostModeIsTcp()) {
        setStage(DiagnosisStage::Tcp, StageResult::NotRun, LinkState::NotApplicable,
                 QStringLiteral("Host-mode is not TCP"));
        beginChecks();
        return;
    }
    // Texts such as "0", "70000" or "abc" fail the TCP stage without opening a socket.
    bool numeric = false;
    const uint tcpPort = m_target.tcpPort.trimmed().toUInt(&numeric);
    if (!numeric || tcpPort == 0 || tcpPort > 65535) {
        connectFailed();
        return;
    }
    setStage(DiagnosisStage::Tcp, StageResult::InProgress, LinkState::Waiting);
    m_socket = std::make_unique<QTcpSocket>();
    connect(m_socket.get(), &QTcpSocket::connected, this, &DiagnosisRunner::connected);
    connect(m_socket.get(), &QTcpSocket::readyRead, this, &DiagnosisRunner::readArrivals);
    // Before the connection, any error counts as a failed attempt. After it, only errors other
    // than the peer closing are shown, and only while checks run.
    connect(m_socket.get(), &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (!m_connected) {
            connectFailed();
        } else if (error != QAbstractSocket::RemoteHostClosedError && m_checking) {
            m_prompter.showMessage("", "Receive Error", MessageIcon::Error);
        }
    });
    // Whichever of the timeout or a socket error comes first fails the attempt; connectFailed
    // ignores the other.
    m_connectLimit.start(m_timings.connectMs);
    m_socket->connectToHost(QHostAddress(m_target.ipText), static_cast<quint16>(tcpPort));
}

void DiagnosisRunner::connectFailed()
{
    // Returns at once after a successful connection, or when the TCP stage has already failed
    // through the other path.
    if (m_connected || stage(DiagnosisStage::Tcp).result == StageResult::Fail)
        return;
    m_connectLimit.stop();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket.release()->deleteLater();
    }
    setStage(DiagnosisStage::Tcp, StageResult::Fail, LinkState::Fail, QStringLiteral("TCP Connection Fail"));
    beginChecks();
}

void DiagnosisRunner::connected()
{
    m_connectLimit.stop();
    m_connected = true;
    setStage(DiagnosisStage::Tcp, StageResult::Pass, LinkState::Pass, QStringLiteral("TCP Connection\nSuccess"));
    const QByteArray data(reinterpret_cast<const char*>(m_choice.data.data()), static_cast<qsizetype>(m_choice.data.size()));
    // Empty data writes nothing and still counts as fully written (0 == 0), so m_sent stays empty
    // and the data stage fails later for lack of data.
    const qint64 written = data.isEmpty() ? 0 : m_socket->write(data);
    // m_sent holds the data only when write accepted all of it; a short write leaves it empty.
    if (written == data.size())
        m_sent = data;
    if (m_choice.equipment == Equipment::Device)
        setStage(DiagnosisStage::Data, written == data.size() ? StageResult::Pass : StageResult::Fail, LinkState::Waiting);
    beginChecks();
}

void DiagnosisRunner::beginChecks()
{
    // The count is 0 when sending was skipped or the write fell short.
    emit dataSent(static_cast<int>(m_sent.size()));
    m_checking = true;
    m_endOfRun.start(m_timings.runMs);
    m_check.start(m_timings.checkMs);
}

void DiagnosisRunner::readArrivals()
{
    if (!m_socket)
        return;
    // Reads only what still fits under kReceiveLimit: with 1000 bytes held, at most 24 more are
    // read.
    const qint64 room = kReceiveLimit - m_received.size();
    if (room > 0)
        m_received += m_socket->read(room);
    // Once the buffer is full the socket is closed; later checks keep working from m_received.
    if (m_received.size() >= kReceiveLimit) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket.release()->deleteLater();
    }
}

void DiagnosisRunner::stopChecks()
{
    m_check.stop();
    m_checking = false;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket.release()->deleteLater();
    }
    emit receivedChanged();
    finishIfDone();
}

void DiagnosisRunner::check()
{
    emit receivedChanged();
    // With nothing attached the data stage is decided at the first check: Fail with a grey link,
    // which stageOutcomeText reports as n/a.
    if (m_choice.equipment == Equipment::None) {
        setStage(DiagnosisStage::Data, StageResult::Fail, LinkState::NotApplicable);
        stopChecks();
        return;
    }
    // LoopBack is judged as the bytes arrive, and only once connected; without a connection it
    // falls through and fails at the end of the run.
    if (m_choice.equipment == Equipment::LoopBack && m_connected) {
        if (m_sent.isEmpty()) {
            setStage(DiagnosisStage::Data, StageResult::Fail, LinkState::Fail, QStringLiteral("No LoopBack data\nto send"));
            stopChecks();
            return;
        }
        // Only the common prefix is compared: if "ABC" was sent, a received "AB" matches and
        // waits, while "AX" fails at once.
        const qsizetype compared = std::min(m_received.size(), m_sent.size());
        if (m_received.first(compared) != m_sent.first(compared)) {
            // A difference cannot be mended by later bytes.
            setStage(DiagnosisStage::Data, StageResult::Fail, LinkState::Fail, QStringLiteral("LoopBack Test\nFail"));
            stopChecks();
            return;
        }
        // Every sent byte has come back; any bytes received beyond them are not compared.
        if (compared == m_sent.size()) {
            setStage(DiagnosisStage::Data, StageResult::Pass, LinkState::Pass, QStringLiteral("LoopBack Test\nSuccess"));
            stopChecks();
            return;
        }
    }
    // While the run lasts, a NotRun stage shows as InProgress, a Pass or Fail set by connected is
    // kept, and the link stays white.
    if (!m_runOver) {
        const StageResult result = stage(DiagnosisStage::Data).result;
        setStage(DiagnosisStage::Data, result == StageResult::NotRun ? StageResult::InProgress : result, LinkState::Waiting);
        return;
    }
    if (m_choice.equipment == Equipment::Device && stage(DiagnosisStage::Data).result == StageResult::Pass) {
        // Only an answer shows that the data went through the port: sending alone tests the
        // connection, not the serial side.
        if (m_sent.isEmpty())
            setStage(DiagnosisStage::Data, StageResult::Fail, LinkState::Fail, QStringLiteral("No data to send\nto the Device"));
        else if (m_received.isEmpty())
            setStage(DiagnosisStage::Data, StageResult::Fail, LinkState::Fail,
                     QStringLiteral("Data sent to Device,\nno answer received"));
        else
            setStage(DiagnosisStage::Data, StageResult::Pass, LinkState::Pass,
                     QStringLiteral("Data Transfer to\nDevice Succeeded"));
    } else {
        // Every other end-of-run case fails here, such as an incomplete LoopBack echo, or a Device
        // that never connected or whose write fell short. With a non-TCP host mode the link is
        // grey, so stageOutcomeText says n/a, yet diagnosisPassed still rejects it.
        setStage(DiagnosisStage::Data, StageResult::Fail, hostModeIsTcp() ? LinkState::Fail : LinkState::NotApplicable,
                 dataFailText());
    }
    stopChecks();
}

void DiagnosisRunner::endRun()
{
    // With checks running, check now always reaches stopChecks, which then emits finished through
    // finishIfDone.
    m_runOver = true;
    m_running = false;
    emit runEnded();
    if (m_checking)
        check();
    else
        finishIfDone();
}

void DiagnosisRunner::finishIfDone()
{
    // Both conditions are needed because endRun may come while checks run and stopChecks may come
    // before the run time is over.
    if (m_runOver && !m_checking)
        emit finished();
}

}  // namespace quenda
