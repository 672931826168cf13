/*
 * Two request engine operations. The port list request lays out the monitor table and stores the
 * port count in the caller's int. Each poll cycle sends one port status request per port and fills
 * the table rows from the answers. Both treat any monitor answer as heard, ignore answers with a
 * bad checksum or the wrong code, and decide the outcome, stale flag and failure notice in
 * expired(). The poll cycle copies the port count at construction, so a new port list affects only
 * later cycles.
 */
#include "monitor/monitor_operations.h"

#include <QStringList>

#include "monitor/monitor_host.h"
#include "monitor/monitor_table_model.h"
#include "protocol/message_format.h"
#include "protocol/request_engine.h"

namespace quenda {

namespace {

QStringList toQStringList(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list << QString::fromStdString(text);
    return list;
}

// Non-numeric or out-of-range text reads as 0, so a device row with an unreadable port count sends
// no requests.
int toNumber(const std::string& text)
{
    try {
        return std::stoi(text);
    } catch (...) {
        return 0;
    }
}

}  // namespace

PortListOperation::PortListOperation(MonitorHost& host, OperationBuilder& builder, MonitorTableModel& table,
                                     int& portCount, const EngineTimings& timings, QObject* parent)
    : EngineOperation(Operation::MonitorPortList, timings.portList, timings.completion, parent)
    , m_host(host)
    , m_builder(builder)
    , m_table(table)
    , m_portCount(portCount)
{
}

int PortListOperation::start()
{
    const auto message = m_builder.buildPortList();
    if (!message) {
        // Busy is cleared here because no request goes out for this attempt.
        m_host.setBusy(false);
        return endUnbuilt();
    }
    return sendAndAwait(*message);
}

void PortListOperation::handleAnswer(const ManagementResponse& response)
{
    if (!response.isMonitor())
        return;
    m_answered = true;
    if (!response.checksum.matches() || response.code != RespPortList)
        return;
    release();
    // A new port list makes the previous row selection meaningless, so it is cleared before the
    // table is rebuilt.
    m_host.setMonitorSelectedRow(-1);
    const int ports = response.portByte;
    m_portCount = ports;
    m_host.setSelectedPortCount(ports);
    // With a body length of 2 the answer's texts are not used, and the table is reset with no
    // names.
    m_table.reset(ports, response.bodyLength == 2 ? QStringList() : toQStringList(response.texts));
    completeAfterAnswer();
}

void PortListOperation::expired()
{
    // m_answered is set before the checksum and code checks, so a device that answered only with
    // bad answers still ends as Answered.
    if (m_answered) {
        m_host.setMonitorStale(false);
        m_host.closeFailureNotice();
        finish(OperationOutcome::Answered);
        return;
    }
    m_host.setMonitorStale(true);
    m_host.showFailureNotice();
    m_host.setBusy(false);
    finish(OperationOutcome::TimedOut);
}

PollCycleOperation::PollCycleOperation(MonitorHost& host, OperationBuilder& builder, MonitorTableModel& table,
                                       int portCount, const EngineTimings& timings, QObject* parent)
    : EngineOperation(Operation::MonitorPortStatus, timings.portStatus, timings.completion, parent)
    , m_host(host)
    , m_builder(builder)
    , m_table(table)
    , m_portCount(portCount)
{
}

int PollCycleOperation::start()
{
    awaitAnswer();
    const DeviceRow* device = m_host.selectedDevice();
    // The ports polled come from the selected device's port count field; m_portCount only decides
    // when the cycle counts as complete.
    const int ports = device ? toNumber(device->field(ColPortCount)) : 0;
    for (int port = 1; port <= ports; ++port) {
        const auto message = m_builder.buildPortStatus(std::to_string(port));
        if (!message || !send(*message)) {
            // The cycle's time-out still runs and ends it as a failure.
            release();
            return 0;
        }
    }
    return 1;
}

void PollCycleOperation::handleAnswer(const ManagementResponse& response)
{
    if (!response.isMonitor())
        return;
    m_answered = true;
    if (!response.checksum.matches() || response.code != RespPortStatus)
        return;
    const int port = response.portByte;
    // Example with 4 ports: the answer for port 4 releases the wait even if port 3 has not yet
    // answered.
    if (port == m_portCount)
        release();
    if (response.bodyLength != 2)
        m_table.setPortTexts(port, toQStringList(response.texts));
    ++m_answeredPorts;
    const int selected = m_host.monitorSelectedRow();
    // The kept row is selected again after every valid answer, because the table's rows have just
    // been rewritten.
    if (selected >= 0)
        m_host.restoreMonitorSelection(selected);
    // When answers end operations at once, a cycle that still waits for ports keeps its time-out.
    completeAfterAnswer(m_answeredPorts < m_portCount);
}

void PollCycleOperation::expired()
{
    // Valid answers are counted, not distinct ports. Example with 4 ports: 3 valid answers end as
    // TimedOut with the failure notice shown.
    const bool answered = m_answered && m_answeredPorts >= m_portCount;
    if (answered) {
        m_host.setMonitorStale(false);
        m_host.closeFailureNotice();
    } else {
        m_host.setMonitorStale(true);
        m_host.showFailureNotice();
    }
    m_host.setBusy(false);
    finish(answered ? OperationOutcome::Answered : OperationOutcome::TimedOut);
}

}  // namespace quenda
