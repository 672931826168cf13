#pragma once

#include <QObject>

#include "monitor/monitor_pacing.h"
#include "protocol/request_engine.h"

namespace quenda {

class ConfigurationListModel;
class ManagementHost;
class MonitorTableModel;
class ParameterModel;
class Prompter;

// Starts the operations against the selected device on the engine and chains the ones that
// follow each other: the reboot asked for after a set, the poll cycles after the port list and
// the monitor's pause between them, the get that follows a refusal of the credentials.
class ManagementOperations final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ManagementOperations)

public:
    struct Models {
        ParameterModel& parameters;
        ConfigurationListModel& list;
        MonitorTableModel& monitorTable;
    };

    ManagementOperations(ManagementHost& host, OperationBuilder& builder, RequestEngine& engine, Prompter& prompter,
                         Models models, EngineTimings timings = {}, QObject* parent = nullptr);

    // Starts an operation, replacing the one in flight. A get stops the monitor first. 1 when a
    // datagram went out or a message was shown, 0 when nothing was sent.
    int start(Operation operation, int argument = 0);
    // Ends the monitor's operation in flight as cancelled, stops its pause between cycles and
    // closes the Diagnosis window.
    void stopMonitoring();

    // Gets of argument n >= 1 read port n instead of class filter entry n.
    void setPortMode(bool on) { m_portMode = on; }
    bool portMode() const { return m_portMode; }
    // The last set, or reboot, went unanswered until its time-out.
    bool setUnanswered() const { return m_setUnanswered; }
    bool rebootUnanswered() const { return m_rebootUnanswered; }
    // Configuration values decoded from get answers so far.
    int valuesRead() const { return m_valuesRead; }

    const EngineTimings& timings() const { return m_timings; }
    RequestEngine& engine() { return m_engine; }
    MonitorPacing& pacing() { return m_pacing; }
    const MonitorPacing& pacing() const { return m_pacing; }

signals:
    // The question after an answered set was declined: the device was not rebooted.
    void rebootAfterSetDeclined();

private:
    void onEnded(Operation operation, OperationOutcome outcome);
    void onRefused();

    ManagementHost& m_host;
    OperationBuilder& m_builder;
    RequestEngine& m_engine;
    Prompter& m_prompter;
    Models m_models;
    EngineTimings m_timings;
    MonitorPacing m_pacing;
    bool m_portMode = false;
    bool m_setUnanswered = false;
    bool m_rebootUnanswered = false;
    int m_valuesRead = 0;
    int m_monitorPortCount = 0;
};

}  // namespace quenda
