/*
 * Tracks which shown operation (get, set or reboot), or which outside wait, is running and for how
 * long, by listening to the engine's requestSent and operationEnded signals. begin stores the
 * label and the device name, restarts the elapsed timer and starts a one-second tick that re-emits
 * changed. end clears the label and stops the tick. While a wait runs, engine signals are ignored,
 * so the wait keeps its label until endWait.
 */
#include "management/operation_progress.h"

#include "protocol/request_engine.h"

namespace quenda {

namespace {

bool isShown(Operation operation)
{
    return operation == Operation::Get || operation == Operation::Set || operation == Operation::Reboot;
}

}  // namespace

OperationProgress::OperationProgress(RequestEngine& engine, QObject* parent) : QObject(parent)
{
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &OperationProgress::changed);
    connect(&engine, &RequestEngine::requestSent, this, [this](Operation operation) {
        // Engine traffic during a wait must neither replace nor end the wait's label.
        if (m_waiting)
            return;
        if (!isShown(operation)) {
            // A monitor request replaced what ran (a replaced operation announces no end).
            if (m_label)
                end();
            return;
        }
        // Follow-up requests of the same operation keep its start.
        if (m_label != labelOf(operation))
            begin(labelOf(operation));
    });
    connect(&engine, &RequestEngine::operationEnded, this, [this](Operation operation, OperationOutcome) {
        // Only the end of the operation whose label is shown ends the display; any other end, or
        // an end during a wait, leaves it alone.
        if (isShown(operation) && !m_waiting && m_label == labelOf(operation))
            end();
    });
}

QString OperationProgress::labelOf(Operation operation)
{
    switch (operation) {
    case Operation::Get: return "Reading the configuration";
    case Operation::Set: return "Writing the configuration";
    case Operation::Reboot: return "Rebooting";
    case Operation::MonitorPortList:
    case Operation::MonitorPortStatus: return "Polling the ports";
    }
    return {};
}

QString OperationProgress::text() const
{
    if (!m_label)
        return {};
    // A wait's label names its device itself.
    QString of;
    if (!m_waiting && !m_device.isEmpty())
        of = (*m_label == labelOf(Operation::Reboot) ? " " : " of ") + m_device;
    return QString("%1%2 ... %3 s").arg(*m_label, of).arg(elapsedSeconds());
}

qint64 OperationProgress::elapsedSeconds() const
{
    // Integer division truncates, so 1999 ms shows as 1 s.
    return m_label ? m_since.elapsed() / 1000 : 0;
}

void OperationProgress::beginWait(const QString& label)
{
    m_waiting = true;
    begin(label);
}

void OperationProgress::endWait()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    end();
}

void OperationProgress::begin(const QString& label)
{
    m_label = label;
    m_device = m_deviceName ? m_deviceName() : QString();
    m_since.start();
    m_tick.start();
    emit changed();
}

void OperationProgress::end()
{
    m_label.reset();
    m_tick.stop();
    emit changed();
}

}  // namespace quenda
