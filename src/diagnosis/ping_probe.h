#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

#include "diagnosis/echo_packet.h"

namespace quenda {

// One ICMP echo to an IPv4 address, without blocking: a raw ICMP socket where the process
// may open one, else the unprivileged ICMP datagram socket. Only an echo reply to this very
// request (type 0, our identifier and sequence, from the target) counts as an answer: a raw
// socket also reads every other ICMP packet, our own request among them on the loopback.
class PingProbe final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PingProbe)

public:
    enum class Outcome { Replied, TimedOut, SocketError };

    explicit PingProbe(QObject* parent = nullptr);
    ~PingProbe() override;

    // target: IPv4 address in host order. finished() follows, at the latest after timeoutMs.
    void start(quint32 target, int timeoutMs);

signals:
    void finished(quenda::PingProbe::Outcome outcome);

private:
    void readReplies();
    void finish(Outcome outcome);
    void closeSocket();

    int m_fd = -1;
    bool m_raw = false;
    EchoExpectation m_expected;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_timeout;
};

}  // namespace quenda
