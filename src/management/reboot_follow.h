#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "common/device_row.h"
#include "management/device_return_watch.h"
#include "protocol/engine_operation.h"

namespace quenda {

class OperationProgress;
class RequestEngine;

// The device a reboot went to, as the reboot found it.
struct FollowTarget {
    QString name;
    QHostAddress address;
    MacBytes mac{};
    bool byBroadcast = false;  // reached by broadcast: its probe is broadcast too
};

// The device of a row: its name, address and MAC, and whether it is reached by broadcast.
FollowTarget followTargetOf(const DeviceRow& row);

// After every answered reboot, keeps checking until the device answers again (see
// DeviceReturnWatch) and tells how that ended: "Lab-4 back online after 12 s" or "Lab-4 did
// not come back within 90 s". The wait shows in the progress while it runs.
class RebootFollow final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RebootFollow)

public:
    using TargetSource = std::function<std::optional<FollowTarget>()>;

    RebootFollow(RequestEngine& engine, TargetSource selectedDevice, ReturnWatchTimings timings = {},
                 QObject* parent = nullptr);

    // Progress that shows the wait (may be none).
    void setProgress(OperationProgress* progress) { m_progress = progress; }
    // The next reboot's device comes back at this address instead of its own (a new address
    // was set before it).
    void expectAt(const QHostAddress& address) { m_expectedAt = address; }
    void clearExpected() { m_expectedAt.reset(); }
    bool isFollowing() const { return m_watch.isWatching(); }
    void stop();
    DeviceReturnWatch& watch() { return m_watch; }

    static QString outcomeText(const QString& name, bool back, qint64 elapsedMs);

signals:
    void started(const quenda::FollowTarget& target);
    // back: the device answered at the address expected; from: where it answered.
    void followed(const quenda::FollowTarget& target, bool back, const QHostAddress& from, const QString& text);

private:
    void follow(FollowTarget target);
    void end(bool back, const QHostAddress& from, qint64 elapsedMs);

    TargetSource m_selectedDevice;
    DeviceReturnWatch m_watch;
    OperationProgress* m_progress = nullptr;
    std::optional<QHostAddress> m_expectedAt;
    FollowTarget m_target;
};

}  // namespace quenda
