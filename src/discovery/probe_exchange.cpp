/*
 * Runs one probe exchange over its own management socket. broadcast(), send() or begin() reset the
 * per-probe counters, set the probe-running hook and mark probing; sendRequest() and openWindow()
 * put requests out and start the single-shot window; finish() or finishListing() end it. Incoming
 * datagrams pass through receive(), which drops those from interfaces a limited broadcast did not
 * use and tags the rest with a cached interface name. answerIn() parses each answer and counts
 * wrong checksums, and the status text is rebuilt with that count when it grows after the result
 * line is shown.
 */
#include "discovery/probe_exchange.h"

#include <algorithm>
#include <span>

#include "common/prompter.h"
#include "inventory/device_list.h"
#include "protocol/message_format.h"
#include "protocol/network_interfaces.h"

namespace quenda {

ProbeExchange::ProbeExchange(Prompter& prompter, ProbeRunningHook probeRunning, ProbeTimings timings, QObject* parent)
    : QObject(parent), m_prompter(prompter), m_probeRunning(std::move(probeRunning)), m_timings(timings)
{
    // Single shot: the window ends once per probe, and its timeout is forwarded as windowExpired
    // so the owner decides how to finish.
    m_window.setSingleShot(true);
    m_window.setTimerType(Qt::PreciseTimer);
    connect(&m_window, &QTimer::timeout, this, &ProbeExchange::windowExpired);
    // The sender port is dropped; only the address and the arrival interface reach receive().
    connect(&m_socket, &ManagementSocket::datagramReceived, this,
            [this](const QByteArray& datagram, const QHostAddress& sender, quint16, int interfaceIndex) {
                receive(datagram, sender, interfaceIndex);
            });
}

ProbeExchange::~ProbeExchange()
{
    // Clears the hook if a probe was still open, so the request engine is not left waiting;
    // setProbeRunning() makes this a no-op otherwise.
    setProbeRunning(false);
}

void ProbeExchange::receive(const QByteArray& datagram, const QHostAddress& sender, int interfaceIndex)
{
    // m_limited is true only after a broadcast with names; send() and begin() clear it, so their
    // answers are taken from any interface.
    if (m_limited && !m_acceptedInterfaces.contains(interfaceIndex))
        return;
    emit datagramReceived(datagram, sender.toString(), interfaceName(interfaceIndex));
}

const QString& ProbeExchange::interfaceName(int index)
{
    // Looked up once per interface: a probe of a large fleet has hundreds of answers.
    auto found = m_interfaceNames.find(index);
    if (found == m_interfaceNames.end())
        found = m_interfaceNames.emplace(index, QString::fromStdString(interfaceNameOf(index))).first;
    // std::map keeps each value at a fixed address, so the returned reference stays valid until
    // the next broadcast clears the cache.
    return found->second;
}

void ProbeExchange::broadcast(std::span<const NetworkInterfaceInfo> interfaces, std::span<const std::string> names)
{
    // Both sets belong to one broadcast: indexes and names from an earlier probe must not carry
    // over.
    m_acceptedInterfaces.clear();
    m_interfaceNames.clear();
    // Limited to named interfaces, answers are taken only from those the request went out through.
    m_limited = !names.empty();
    setProbeRunning(true);
    m_checksumErrors = 0;
    m_answersLeftOut = 0;
    InterfaceChoice choice = chooseInterfaces(interfaces, names);
    // Unlimited, the request goes once by the routing table's own choice before the per-interface
    // sends; the accepted set is still filled below, but receive() does not consult it.
    if (!m_limited)
        sendRequest(QHostAddress(QHostAddress::Broadcast));
    for (const NetworkInterfaceInfo& interface : choice.chosen) {
        // An interface whose send fails joins the skipped list with the socket's error text; in a
        // limited probe its index is never accepted, so its answers are dropped.
        if (m_socket.sendDatagramVia(kProbeRequest, QHostAddress(QHostAddress::Broadcast), m_timings.devicePort,
                                     interface.index))
            m_acceptedInterfaces.insert(interface.index);
        else
            choice.skipped.push_back({interface.name, m_socket.lastSendError().toStdString()});
    }
    m_skipped = skippedInterfacesText(choice.skipped);
    openWindow();
    m_probing = true;
    emit probingChanged(true);
}

void ProbeExchange::send(const QHostAddress& destination)
{
    m_limited = false;
    m_skipped.clear();
    setProbeRunning(true);
    m_checksumErrors = 0;
    m_answersLeftOut = 0;
    sendRequest(destination);
    openWindow();
    m_probing = true;
    emit probingChanged(true);
}

void ProbeExchange::begin()
{
    m_limited = false;
    m_skipped.clear();
    setProbeRunning(true);
    m_checksumErrors = 0;
    m_answersLeftOut = 0;
    m_probing = true;
    emit probingChanged(true);
}

void ProbeExchange::sendRequest(const QHostAddress& destination)
{
    m_socket.sendDatagram(kProbeRequest, destination, m_timings.devicePort);
}

void ProbeExchange::openWindow()
{
    m_window.start(m_timings.windowMs);
}

void ProbeExchange::finish(std::string status, bool failed)
{
    setProbeRunning(false);
    m_window.stop();
    m_probing = false;
    m_probeResult = std::move(status);
    // The skipped interfaces follow the result text, e.g. "2 devices probed successfully : skipped
    // wlan0 (down) : ".
    if (!m_skipped.empty())
        m_probeResult += "skipped " + m_skipped + " : ";
    // m_showsProbeResult is set after this, so later answers in answerIn() and setAnswersLeftOut()
    // rebuild this line with their counts.
    showStatus(withChecksumErrors(m_probeResult), failed);
    m_showsProbeResult = true;
    emit probingChanged(false);
}

void ProbeExchange::finishListing(int devicesListed)
{
    // Five answers give "5 devices probed successfully : " in the normal colour; zero gives the
    // red failure line.
    if (devicesListed > 0)
        finish(devicesProbedText(devicesListed), false);
    else
        finish("No device probed : ", true);
}

int ProbeExchange::remainingMs() const
{
    // remainingTime() rounds; never report more than the window.
    return m_probing ? std::clamp(m_window.remainingTime(), 0, m_timings.windowMs) : 0;
}

std::optional<ProbeAnswer> ProbeExchange::answerIn(const QByteArray& datagram)
{
    const auto result = parseProbeResponse(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(datagram.constData()), static_cast<size_t>(datagram.size())));
    // Datagrams that do not parse as a probe answer are ignored without touching the checksum
    // count.
    if (result.status != ProbeParseStatus::Ok)
        return std::nullopt;
    if (!result.answer.checksumMatches()) {
        // After the first box, a bad answer only re-renders the line once the window's result is
        // showing, keeping the current failure colour.
        if (++m_checksumErrors == 1)
            m_prompter.showMessage("Error", "Checksum Error!", MessageIcon::None);
        else if (m_showsProbeResult)
            showStatus(withChecksumErrors(m_probeResult), m_failed);  // a late answer: the count grows
    }
    return result.answer;
}

void ProbeExchange::setStatus(std::string text, bool failed)
{
    // A status set here is not the probe result, so later checksum counts no longer overwrite it.
    m_showsProbeResult = false;
    showStatus(std::move(text), failed);
}

void ProbeExchange::reportAdded(const AddOutcome& outcome)
{
    // The warning counts refused rows, e.g. 1 gives "1 device was not added."; the status line is
    // red only when nothing at all was added.
    if (outcome.refused > 0)
        m_prompter.showMessage(DeviceList::kErrorCaption,
                               std::string(DeviceList::kTableFullText) + "\n" + std::to_string(outcome.refused) +
                                   (outcome.refused == 1 ? " device was" : " devices were") + " not added.",
                               MessageIcon::Warning);
    setStatus(devicesAddedText(outcome.added), outcome.added == 0);
}

void ProbeExchange::showStatus(std::string text, bool failed)
{
    m_status = std::move(text);
    m_failed = failed;
    emit statusChanged();
}

void ProbeExchange::setAnswersLeftOut(size_t count)
{
    m_answersLeftOut = count;
    if (m_showsProbeResult)
        showStatus(withChecksumErrors(m_probeResult), m_failed);  // a late answer: the count grows
}

std::string ProbeExchange::withChecksumErrors(const std::string& status) const
{
    // The first bad answer had its message box; the ones after it are counted here.
    const int further = m_checksumErrors - 1;
    if (further <= 0 || status.empty())
        return status;
    std::string text = status + std::to_string(further) + (further == 1 ? " more answer" : " more answers") +
                       " with a checksum error";
    if (m_answersLeftOut > 0)
        text += " (" + std::to_string(m_answersLeftOut) + " not listed)";
    return text;
}

void ProbeExchange::setProbeRunning(bool running)
{
    // Repeated calls with the same state do not reach the hook, so it is called once per change;
    // an empty hook is skipped.
    if (m_runningSet == running)
        return;
    m_runningSet = running;
    if (m_probeRunning)
        m_probeRunning(running);
}

}  // namespace quenda
