#pragma once

#include <memory>

#include "management/management_session.h"

namespace quenda {

class ConsoleSettings;
class DeviceInventory;
struct ConsoleState;

// The parts of a console a management session works on; the window and the command line
// each compose them.
struct ManagementParts {
    DeviceInventory& inventory;
    Prompter& prompter;
    WorkingDirectory workingDirectory;
    const ConsoleSettings& settings;
    ConsoleState& state;
};

// A management session on those parts.
std::unique_ptr<ManagementSession> makeManagementSession(ManagementParts parts, EngineTimings timings = {},
                                                         TransactionIdSource transactionIds = nextProcessTransactionId,
                                                         QObject* parent = nullptr);

}  // namespace quenda
