/*
 * Watches for a device to come back after each reboot that the engine reports as answered, then
 * reports how the watch ended. The operationEnded handler takes its target from the
 * selected-device source, with the address replaced by one set through expectAt. follow starts the
 * DeviceReturnWatch and the progress wait. The watch's returned or gaveUp signal leads to end,
 * which closes the wait and emits followed with the outcome text.
 */
#include "management/reboot_follow.h"

#include "management/operation_progress.h"
#include "protocol/request_engine.h"
#include "protocol/send_plan.h"

namespace quenda {

FollowTarget followTargetOf(const DeviceRow& row)
{
    FollowTarget target;
    target.name = QString::fromStdString(row.field(ColName));
    target.address = QHostAddress(QString::fromStdString(row.field(ColIp)));
    // A MAC text that does not parse gives a default MacBytes instead of failing.
    target.mac = macFromText(row.field(ColMac)).value_or(MacBytes{});
    target.byBroadcast = sendPlanFor(row).broadcast;
    return target;
}

RebootFollow::RebootFollow(RequestEngine& engine, TargetSource selectedDevice, ReturnWatchTimings timings,
                           QObject* parent)
    : QObject(parent), m_selectedDevice(std::move(selectedDevice)), m_watch(timings)
{
    connect(&engine, &RequestEngine::operationEnded, this, [this](Operation operation, OperationOutcome outcome) {
        if (operation != Operation::Reboot)
            return;
        // The expected address is consumed by every reboot end, answered or not, so it applies to
        // one reboot only.
        const std::optional<QHostAddress> expectedAt = std::exchange(m_expectedAt, std::nullopt);
        if (outcome != OperationOutcome::Answered)
            return;
        std::optional<FollowTarget> target = m_selectedDevice();
        if (!target)
            return;
        if (expectedAt)
            target->address = *expectedAt;
        follow(*target);
    });
    connect(&m_watch, &DeviceReturnWatch::returned, this,
            [this](const ProbeAnswer&, const QHostAddress& from, qint64 elapsedMs) { end(true, from, elapsedMs); });
    connect(&m_watch, &DeviceReturnWatch::gaveUp, this, [this](qint64 elapsedMs) { end(false, {}, elapsedMs); });
}

QString RebootFollow::outcomeText(const QString& name, bool back, qint64 elapsedMs)
{
    const QString outcome = DeviceReturnWatch::outcomeText(back, elapsedMs);
    // Without a name, the outcome's first letter is capitalised so it can open a sentence; with a
    // name, the outcome follows the name after a space.
    return name.isEmpty() ? outcome.left(1).toUpper() + outcome.mid(1) : name + " " + outcome;
}

void RebootFollow::stop()
{
    // The progress wait is ended only when a watch is running.
    if (!m_watch.isWatching())
        return;
    m_watch.stop();
    if (m_progress)
        m_progress->endWait();
}

void RebootFollow::follow(FollowTarget target)
{
    m_target = std::move(target);
    // A device reached by broadcast is also probed by broadcast, but its own address is still
    // passed as the one expected to answer.
    const QHostAddress sendTo = m_target.byBroadcast ? QHostAddress(QHostAddress::Broadcast) : m_target.address;
    m_watch.start(sendTo, m_target.mac, m_target.address);
    if (m_progress)
        m_progress->beginWait(QString("Waiting for %1 to come back at %2")
                                  .arg(m_target.name.isEmpty() ? QString("the device") : m_target.name,
                                       m_target.address.toString()));
    emit started(m_target);
}

void RebootFollow::end(bool back, const QHostAddress& from, qint64 elapsedMs)
{
    if (m_progress)
        m_progress->endWait();
    emit followed(m_target, back, from, outcomeText(m_target.name, back, elapsedMs));
}

}  // namespace quenda
