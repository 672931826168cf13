/*
 * Runs one broadcast probe: start() clears the rows, sends the probe request to the broadcast
 * address and arms a single-shot window timer; each answer that parses is appended as an unticked
 * row until finishWindow() ends the window and reports the count. m_rows and m_checked grow
 * together index by index, which isChecked, setChecked and addChecked rely on. setProbeRunning
 * calls the hook only when the running state flips, so start, finish and the destructor can each
 * call it without reporting twice.
 */
#include "inventory/probe_session.h"

#include <algorithm>

#include "common/prompter.h"
#include "inventory/device_list.h"
#include "inventory/probe_rows.h"
#include "protocol/message_format.h"
#include "protocol/probe_response.h"

namespace quenda {

ProbeSession::ProbeSession(Prompter& prompter, ProbeRunningHook probeRunning, ProbeTimings timings, QObject* parent)
    : QObject(parent), m_prompter(prompter), m_probeRunning(std::move(probeRunning)), m_timings(timings)
{
    m_window.setSingleShot(true);
    connect(&m_window, &QTimer::timeout, this, &ProbeSession::finishWindow);
    connect(&m_socket, &ManagementSocket::datagramReceived, this,
            [this](const QByteArray& datagram, const QHostAddress& sender) { handleDatagram(datagram, sender.toString()); });
}

ProbeSession::~ProbeSession()
{
    // Reports the end of a probe still running at destruction; when none runs, the hook is not
    // called again.
    setProbeRunning(false);
}

void ProbeSession::start()
{
    setProbeRunning(true);
    m_rows.clear();
    m_checked.clear();
    emit rowsReset();
    setStatus("Probing...", false);
    m_socket.sendDatagram(kProbeRequest, QHostAddress(QHostAddress::Broadcast), m_timings.devicePort);
    m_window.start(m_timings.windowMs);
    m_probing = true;
    emit probingChanged(true);
}

int ProbeSession::remainingMs() const
{
    // A coarse timer may report a little more than its interval.
    return m_probing ? std::clamp(m_window.remainingTime(), 0, m_timings.windowMs) : 0;
}

bool ProbeSession::isChecked(int row) const
{
    // Rows out of range, negative ones included, read as unticked.
    return row >= 0 && row < static_cast<int>(m_checked.size()) && m_checked[static_cast<size_t>(row)];
}

void ProbeSession::setChecked(int row, bool checked)
{
    if (row < 0 || row >= static_cast<int>(m_checked.size()))
        return;
    m_checked[static_cast<size_t>(row)] = checked;
    emit checksChanged();
}

void ProbeSession::setAllChecked(bool checked)
{
    std::fill(m_checked.begin(), m_checked.end(), checked);
    emit checksChanged();
}

void ProbeSession::addChecked(DeviceRowSink& table)
{
    std::vector<DeviceRow> ticked;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_checked[i])
            ticked.push_back(m_rows[i]);
    if (ticked.empty()) {
        setStatus("No device selected : ", true);
        return;
    }
    const AddOutcome outcome = addProbedRows(table, ticked);
    // Some rows may be refused while others are added; the warning is shown once, and the status
    // is marked failed only when no row was added.
    if (outcome.refused > 0)
        m_prompter.showMessage(DeviceList::kErrorCaption, DeviceList::kTableFullText, MessageIcon::Warning);
    setStatus(devicesAddedText(outcome.added), outcome.added == 0);
}

void ProbeSession::handleDatagram(const QByteArray& datagram, const QString& sender)
{
    const auto result = parseProbeResponse(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(datagram.constData()), static_cast<size_t>(datagram.size())));
    if (result.status != ProbeParseStatus::Ok)
        return;
    // A checksum mismatch is shown to the operator, but the answer is still listed.
    if (!result.answer.checksumMatches())
        m_prompter.showMessage("Error", "Checksum Error!", MessageIcon::None);
    const std::string mac = result.answer.macText();
    // An answer whose MAC text is already listed is dropped, so a device answering twice in one
    // window gives one row.
    for (const DeviceRow& row : m_rows)
        if (row.field(ColMac) == mac)
            return;
    m_rows.push_back(probeListRow(result.answer, sender.toStdString()));
    m_checked.push_back(false);
    emit rowAppended(static_cast<int>(m_rows.size()) - 1);
}

void ProbeSession::finishWindow()
{
    setProbeRunning(false);
    m_window.stop();
    m_probing = false;
    const int count = static_cast<int>(m_rows.size());
    if (count > 0)
        setStatus(devicesProbedText(count), false);
    else
        setStatus("No device probed : ", true);
    emit probingChanged(false);
}

void ProbeSession::setStatus(std::string text, bool failed)
{
    m_status = std::move(text);
    m_failed = failed;
    emit statusChanged();
}

void ProbeSession::setProbeRunning(bool running)
{
    if (m_runningSet == running)
        return;
    m_runningSet = running;
    if (m_probeRunning)
        m_probeRunning(running);
}

}  // namespace quenda
