/*
 * Probes one typed IPv4 address and adds the device that answers: start() sends the probe request
 * there and arms a single-shot window; the first answer that parses fills the fields and ends the
 * probe as a success, while the timeout ends it as a failure. add() hands the fields and the
 * probed address to addQuickConnectDevice and turns the result into status, label and signals.
 * m_failed, set by every setStatus, decides whether add() does anything.
 */
#include "inventory/quick_connect_session.h"

#include <algorithm>

#include "common/prompter.h"
#include "inventory/device_list.h"
#include "protocol/message_format.h"
#include "protocol/probe_response.h"

namespace quenda {

QuickConnectSession::QuickConnectSession(Prompter& prompter, ProbeRunningHook probeRunning, ProbeTimings timings,
                                         QObject* parent)
    : QObject(parent), m_prompter(prompter), m_probeRunning(std::move(probeRunning)), m_timings(timings)
{
    m_window.setSingleShot(true);
    // Fires only when no parsed answer came first, because finishProbe stops the timer.
    connect(&m_window, &QTimer::timeout, this,
            [this] { finishProbe("Failed in probing with IP address. : ", true); });
    connect(&m_socket, &ManagementSocket::datagramReceived, this,
            [this](const QByteArray& datagram, const QHostAddress&) { handleDatagram(datagram); });
}

QuickConnectSession::~QuickConnectSession()
{
    setProbeRunning(false);
}

void QuickConnectSession::start(const std::array<uint8_t, 4>& octets)
{
    setProbeRunning(true);
    setStatus("Probing...", false);
    m_fields.clear();
    emit fieldsChanged();
    // Kept for add(), so what is added is the address probed, whatever is typed afterwards.
    m_address = ipv4Text(octets);
    m_socket.sendDatagram(kProbeRequest, QHostAddress(QString::fromStdString(m_address)), m_timings.devicePort);
    m_window.start(m_timings.windowMs);
    m_probing = true;
    emit probingChanged(true);
}

int QuickConnectSession::remainingMs() const
{
    // A coarse timer may report a little more than its interval.
    return m_probing ? std::clamp(m_window.remainingTime(), 0, m_timings.windowMs) : 0;
}

void QuickConnectSession::handleDatagram(const QByteArray& datagram)
{
    const auto result = parseProbeResponse(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(datagram.constData()), static_cast<size_t>(datagram.size())));
    if (result.status != ProbeParseStatus::Ok)
        return;
    // A checksum mismatch is shown, but the answer is still used and the probe counts as a
    // success.
    if (!result.answer.checksumMatches())
        m_prompter.showMessage("Error", "Checksum Error!", MessageIcon::None);
    m_fields = quickConnectFields(result.answer);
    emit fieldsChanged();
    m_addressLabel = "IP Address";
    finishProbe("Succeeded in probing with IP address : ", false);
}

QuickAddResult QuickConnectSession::add(DeviceRowSink& table)
{
    // The fields are cleared whatever the outcome, even when nothing is added.
    const QuickConnectFields fields = m_fields;
    m_fields.clear();
    emit fieldsChanged();
    // After a failed probe, or an add that ended in a red status such as "already exist", nothing
    // is added.
    if (m_failed)
        return QuickAddResult::Nothing;
    const QuickAddResult result = addQuickConnectDevice(table, fields, m_address);
    switch (result) {
    case QuickAddResult::Added:
    case QuickAddResult::AddressUpdated:
        // On success the address field is cleared and its label asks for the next address.
        m_addressLabel = "Enter new IP Address";
        emit addressFieldCleared();
        setStatus("Device added successfully : " + m_address, false);
        break;
    case QuickAddResult::AlreadyExists:
        setStatus("Device already exist : ", true);
        break;
    // A full table leaves the status as it was and only shows the warning.
    case QuickAddResult::TableFull:
        m_prompter.showMessage(DeviceList::kErrorCaption, DeviceList::kTableFullText, MessageIcon::Warning);
        break;
    case QuickAddResult::Nothing:
        break;
    }
    return result;
}

void QuickConnectSession::finishProbe(std::string status, bool failed)
{
    setProbeRunning(false);
    m_window.stop();
    m_probing = false;
    m_hasProbed = true;
    setStatus(std::move(status), failed);
    emit probingChanged(false);
}

void QuickConnectSession::setStatus(std::string text, bool failed)
{
    m_status = std::move(text);
    m_failed = failed;
    emit statusChanged();
}

void QuickConnectSession::setProbeRunning(bool running)
{
    if (m_runningSet == running)
        return;
    m_runningSet = running;
    if (m_probeRunning)
        m_probeRunning(running);
}

}  // namespace quenda
