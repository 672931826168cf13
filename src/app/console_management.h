#pragma once

#include <memory>

#include "management/management_session.h"

namespace quenda {

class Console;

// The console's busy, probe, stale and lower-pane state as a management session sees it.
class ConsoleManagementState final : public QObject, public ManagementState {
    Q_OBJECT

public:
    explicit ConsoleManagementState(Console& console, QObject* parent = nullptr);

    void setBusy(bool busy) override;
    bool isProbeRunning() const override;
    void setConfigurationStale(bool stale) override;
    void setMonitorStale(bool stale) override;
    bool isMonitorShown() const override;

private:
    Console& m_console;
};

// A management session on the console's device table, credentials, settings and state. The
// state adapter is a child of the session.
std::unique_ptr<ManagementSession> makeManagementSession(Console& console, EngineTimings timings = {},
                                                         TransactionIdSource transactionIds = nextProcessTransactionId,
                                                         QObject* parent = nullptr);

}  // namespace quenda
