/*
 * Picks the operation object the RequestEngine runs and chains the operations that follow from the
 * engine's end and refusal signals. Each start builds a fresh operation from the shared host,
 * builder, prompter and timings; the get and monitor operations are also handed this object's port
 * mode, count of values read and monitor port count. The monitor loops: an answered port list
 * starts a poll cycle, an answered poll cycle asks the pacing for the next one, and cycleDue
 * starts it. A refusal stops the monitor, then either adopts a pending credential change or asks
 * for credentials and reads the device again.
 */
#include "management/management_operations.h"

#include "common/credential_slot.h"
#include "common/prompter.h"
#include "inventory/credential_store.h"
#include "management/configuration_operations.h"
#include "management/management_host.h"
#include "monitor/monitor_operations.h"

namespace quenda {

ManagementOperations::ManagementOperations(ManagementHost& host, OperationBuilder& builder, RequestEngine& engine,
                                           Prompter& prompter, Models models, EngineTimings timings,
                                           QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_builder(builder)
    , m_engine(engine)
    , m_prompter(prompter)
    , m_models(models)
    , m_timings(timings)
    , m_pacing(host, m_timings)
{
    connect(&m_engine, &RequestEngine::operationEnded, this, &ManagementOperations::onEnded);
    connect(&m_engine, &RequestEngine::refused, this, &ManagementOperations::onRefused);
    // The pause between cycles ends here with a new poll cycle.
    connect(&m_pacing, &MonitorPacing::cycleDue, this, [this] { start(Operation::MonitorPortStatus); });
}

int ManagementOperations::start(Operation operation, int argument)
{
    switch (operation) {
    case Operation::Get:
        // The monitor is stopped before a get, so no poll cycle runs alongside the configuration
        // read.
        stopMonitoring();
        return m_engine.run(std::make_unique<GetOperation>(m_host, m_builder, m_models.parameters, m_models.list,
                                                           m_prompter, argument, m_portMode, m_valuesRead,
                                                           m_timings));
    case Operation::Set: {
        // Cleared before the run; onEnded sets it again from the outcome.
        m_setUnanswered = false;
        auto set = std::make_unique<SetOperation>(m_host, m_builder, m_models.list, m_prompter, m_timings);
        // The set's follow-ups are wired before run, so a reboot request from it starts a new
        // Reboot operation and a declined one is passed on as rebootAfterSetDeclined.
        connect(set.get(), &SetOperation::rebootRequested, this, [this] { start(Operation::Reboot); });
        connect(set.get(), &SetOperation::rebootDeclined, this, &ManagementOperations::rebootAfterSetDeclined);
        return m_engine.run(std::move(set));
    }
    case Operation::Reboot:
        m_rebootUnanswered = false;
        return m_engine.run(std::make_unique<RebootOperation>(m_host, m_builder, m_prompter, m_timings));
    case Operation::MonitorPortList:
        return m_engine.run(std::make_unique<PortListOperation>(m_host, m_builder, m_models.monitorTable,
                                                                m_monitorPortCount, m_timings));
    case Operation::MonitorPortStatus:
        return m_engine.run(std::make_unique<PollCycleOperation>(m_host, m_builder, m_models.monitorTable,
                                                                 m_monitorPortCount, m_timings));
    }
    // Reached only for an Operation value that none of the cases handle.
    m_prompter.showMessage("", "Unknown operation.", MessageIcon::None);
    return 0;
}

void ManagementOperations::stopMonitoring()
{
    m_pacing.stop();
    m_host.closeDiagnosis();
    m_engine.cancel(Operation::MonitorPortList);
    m_engine.cancel(Operation::MonitorPortStatus);
}

void ManagementOperations::onEnded(Operation operation, OperationOutcome outcome)
{
    switch (operation) {
    case Operation::Set:
        // Only a time-out sets the flag; any other outcome clears it.
        m_setUnanswered = outcome == OperationOutcome::TimedOut;
        return;
    case Operation::Reboot:
        m_rebootUnanswered = outcome == OperationOutcome::TimedOut;
        return;
    case Operation::MonitorPortList:
        // Only an answered port list leads to polling; any other outcome ends the monitor loop.
        if (outcome == OperationOutcome::Answered)
            start(Operation::MonitorPortStatus);
        return;
    case Operation::MonitorPortStatus:
        if (outcome == OperationOutcome::Answered)
            m_pacing.scheduleNextCycle();
        return;
    case Operation::Get:
        return;
    }
}

void ManagementOperations::onRefused()
{
    stopMonitoring();
    CredentialChange& change = m_builder.credentialChange();
    // A pending change means the refusal came after a set that changed the credentials, so the old
    // ones are no longer valid.
    if (change.pending) {
        // The device took the new user name or password from the set before this request:
        // keep them, in the store and in use, and read the device again with them.
        CredentialSlot& slot = m_host.selectedCredentials();
        // An empty field in the change means unchanged: with change.user empty and change.password
        // "new", the slot's user is kept and "new" is used.
        const std::string user = change.user.empty() ? slot.user : change.user;
        const std::string password = change.password.empty() ? slot.password : change.password;
        CredentialStore& store = m_host.credentialStore();
        store.load();
        const int entry = store.find(slot.mac);
        // Only an existing entry for the MAC is updated, and the store is saved only when put
        // succeeds.
        if (entry >= 0 && store.put(slot.mac, user, password, entry))
            store.save();
        slot.user = user;
        slot.password = password;
        // Cleared, so the next refusal is not read as the same change again.
        change = {};
        start(Operation::Get, 0);
        return;
    }
    m_host.setSelectedStatus(kStatusEmptyId);
    m_host.setAuthenticationFailed(true);
    // With no credentials to use, the device stays marked as failed and nothing is read.
    if (!m_host.checkCredentials())
        return;
    // With the monitor shown, the configuration view is requested instead of a get here.
    if (m_host.isMonitorShown()) {
        m_host.requestConfigurationView();
        return;
    }
    start(Operation::Get, 0);
}

}  // namespace quenda
