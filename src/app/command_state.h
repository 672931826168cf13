#pragma once

#include <string>

#include "app/command_table.h"
#include "common/lower_pane.h"

namespace quenda {

// The state that decides which commands are enabled.
struct CommandContext {
    bool busy = false;
    bool rowSelected = false;
    std::string selectedStatus;     // column 8 of the selected row
    std::string selectedProductId;  // column 3 of the selected row
    LowerPane lowerPane = LowerPane::Configuration;
    bool configurationStale = false;
    bool monitorStale = false;
    bool monitorPortSelected = false;
    bool diagnosisOpen = false;         // the monitor's Diagnosis window is open
    std::string trapReceiverSetting;    // settings line 1
    std::string locatingServerSetting;  // settings line 7
    bool trapReceiverSupported = true;
    bool snmpServiceStarted = false;
};

bool isCommandEnabled(CommandId id, const CommandContext& context);

}  // namespace quenda
