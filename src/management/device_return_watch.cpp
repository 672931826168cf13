/*
 * Follows a device until it answers a probe again. start stores where to send, the MAC and an
 * optional sender to expect, then arms a single-shot timer. Each timeout runs probe, which sends
 * one request and rearms the timer until the attempts are used up, and then gaveUp fires.
 * Datagrams on the watch's own socket reach onDatagram, which emits returned for the first valid
 * answer carrying the MAC. Both paths call stop first, so only one of the two signals fires per
 * start.
 */
#include "management/device_return_watch.h"

#include <span>

namespace quenda {

DeviceReturnWatch::DeviceReturnWatch(ReturnWatchTimings timings, QObject* parent)
    : QObject(parent), m_timings(timings)
{
    // Single-shot, so each probe decides whether to rearm, and no timeout is left pending after
    // stop.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DeviceReturnWatch::probe);
    connect(&m_socket, &ManagementSocket::datagramReceived, this,
            [this](const QByteArray& datagram, const QHostAddress& sender, quint16) { onDatagram(datagram, sender); });
}

void DeviceReturnWatch::start(const QHostAddress& sendTo, const MacBytes& mac, const QHostAddress& expectFrom)
{
    m_sendTo = sendTo;
    m_expectFrom = expectFrom;
    m_mac = mac;
    m_sent = 0;
    m_watching = true;
    m_since.start();
    m_timer.start(m_timings.firstProbeMs);
}

void DeviceReturnWatch::stop()
{
    m_watching = false;
    m_timer.stop();
}

QString DeviceReturnWatch::outcomeText(bool back, qint64 elapsedMs)
{
    // Rounds to the nearest second: 12499 ms gives 12, 12500 ms gives 13.
    const qint64 seconds = (elapsedMs + 500) / 1000;
    return back ? QString("back online after %1 s").arg(seconds) : QString("did not come back within %1 s").arg(seconds);
}

void DeviceReturnWatch::probe()
{
    if (!m_watching)
        return;
    // With the defaults, the 45th probe goes out 90 s after start. The next timeout, at 92 s,
    // gives up without sending.
    if (m_sent >= m_timings.attempts) {
        stop();
        emit gaveUp(m_since.elapsed());
        return;
    }
    ++m_sent;
    m_socket.sendDatagram(kProbeRequest, m_sendTo, m_timings.devicePort);
    m_timer.start(m_timings.periodMs);
}

void DeviceReturnWatch::onDatagram(const QByteArray& datagram, const QHostAddress& sender)
{
    if (!m_watching)
        return;
    const ProbeParseResult parsed = parseProbeResponse(
        std::span(reinterpret_cast<const uint8_t*>(datagram.constData()), static_cast<size_t>(datagram.size())));
    if (parsed.status != ProbeParseStatus::Ok || parsed.answer.mac != m_mac)
        return;
    // TolerantConversion lets an IPv4-mapped IPv6 sender match an expected IPv4 address. A null
    // expected address accepts any sender.
    if (!m_expectFrom.isNull() && !sender.isEqual(m_expectFrom, QHostAddress::TolerantConversion))
        return;
    stop();
    emit returned(parsed.answer, sender, m_since.elapsed());
}

}  // namespace quenda
