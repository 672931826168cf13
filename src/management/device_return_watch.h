#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

#include "common/mac_text.h"
#include "protocol/management_socket.h"
#include "protocol/message_format.h"
#include "protocol/probe_response.h"

namespace quenda {

// How a rebooted device is looked for: a first probe after firstProbeMs, then one every
// periodMs, attempts in all. The defaults wait up to 90 s, longer than a device takes.
struct ReturnWatchTimings {
    int firstProbeMs = 2000;
    int periodMs = 2000;
    int attempts = 45;
    quint16 devicePort = kDevicePort;
};

// Follows a rebooted device until it answers again: sends the probe request (the device's
// identity) to the address it should answer from, a bounded number of times, on a socket of
// its own, and takes the first answer that carries the device's MAC and comes from the
// address expected (from anywhere when none is: a device reached by broadcast).
class DeviceReturnWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeviceReturnWatch)

public:
    explicit DeviceReturnWatch(ReturnWatchTimings timings = {}, QObject* parent = nullptr);

    void start(const QHostAddress& sendTo, const MacBytes& mac, const QHostAddress& expectFrom = {});
    void stop();
    bool isWatching() const { return m_watching; }
    int probesSent() const { return m_sent; }
    const ReturnWatchTimings& timings() const { return m_timings; }

    // "back online after 12 s" / "did not come back within 90 s" (whole seconds, rounded).
    static QString outcomeText(bool back, qint64 elapsedMs);

signals:
    void returned(const quenda::ProbeAnswer& answer, const QHostAddress& from, qint64 elapsedMs);
    void gaveUp(qint64 elapsedMs);

private:
    void probe();
    void onDatagram(const QByteArray& datagram, const QHostAddress& sender);

    ReturnWatchTimings m_timings;
    ManagementSocket m_socket;
    QTimer m_timer;
    QElapsedTimer m_since;
    QHostAddress m_sendTo;
    QHostAddress m_expectFrom;
    MacBytes m_mac{};
    int m_sent = 0;
    bool m_watching = false;
};

}  // namespace quenda
