#pragma once

#include "protocol/engine_operation.h"

namespace quenda {

class MonitorHost;
class MonitorTableModel;
struct EngineTimings;

// Asks the device for its port list: the port count and the names of the table's columns.
// Answered once an answer arrived and the completion period passed; the poll cycles follow.
class PortListOperation final : public EngineOperation {
    Q_OBJECT

public:
    // portCount: where the port count of the answer is kept for the poll cycles.
    PortListOperation(MonitorHost& host, OperationBuilder& builder, MonitorTableModel& table, int& portCount,
                      const EngineTimings& timings, QObject* parent = nullptr);

    void handleAnswer(const ManagementResponse& response) override;

private:
    int start() override;
    void expired() override;

    MonitorHost& m_host;
    OperationBuilder& m_builder;
    MonitorTableModel& m_table;
    int& m_portCount;
    bool m_answered = false;
};

// One poll cycle: a port status request for every port of the selected device, sent at once.
// Answered when every port of the port list answered before the cycle's time-out, each answer
// re-arming the completion period.
class PollCycleOperation final : public EngineOperation {
    Q_OBJECT

public:
    // portCount: the ports of the last port list answer, all of which must answer.
    PollCycleOperation(MonitorHost& host, OperationBuilder& builder, MonitorTableModel& table, int portCount,
                       const EngineTimings& timings, QObject* parent = nullptr);

    void handleAnswer(const ManagementResponse& response) override;

private:
    int start() override;
    void expired() override;

    MonitorHost& m_host;
    OperationBuilder& m_builder;
    MonitorTableModel& m_table;
    int m_portCount;
    int m_answeredPorts = 0;
    bool m_answered = false;
};

}  // namespace quenda
