/*
 * Decides whether each command is enabled from a CommandContext snapshot of the window's state.
 * isCommandEnabled switches on the command id. Commands that act on a selected device combine
 * helpers: one needs a selected row with the get-success status while nothing is busy, and the
 * others need a lower pane whose contents are not stale. Setting texts are compared with the exact
 * string "Enable", so any other text leaves the related commands disabled.
 */
#include "app/command_state.h"

#include "common/device_row.h"
#include "config/product_capabilities.h"

namespace quenda {

namespace {

bool managedRowReady(const CommandContext& c)
{
    return c.rowSelected && c.selectedStatus == kStatusGetSuccess && !c.busy;
}

// Checks the staleness of whichever pane is shown, so Reboot and AssignAddress work from either
// pane.
bool lowerPaneValid(const CommandContext& c)
{
    return c.lowerPane == LowerPane::Configuration ? !c.configurationStale : !c.monitorStale;
}

// Unlike lowerPaneValid, this also fails while the Monitor pane is shown, even if the
// configuration is fresh.
bool configurationValid(const CommandContext& c)
{
    return c.lowerPane == LowerPane::Configuration && !c.configurationStale;
}

}  // namespace

bool isCommandEnabled(CommandId id, const CommandContext& c)
{
    switch (id) {
    case CommandId::Clear:
    case CommandId::QuickConnect:
    case CommandId::Probe:
        return !c.busy;
    case CommandId::Set:
    case CommandId::Load:
    case CommandId::Save:
        return managedRowReady(c) && configurationValid(c);
    case CommandId::Reboot:
    case CommandId::AssignAddress:
        return managedRowReady(c) && lowerPaneValid(c);
    case CommandId::MonitorRefresh:
        return c.lowerPane == LowerPane::Monitor && !c.monitorStale;
    case CommandId::Diagnosis:
        // This needs no selected row, only a selected monitor port, and stays off while the
        // Diagnosis window is already open.
        return c.lowerPane == LowerPane::Monitor && c.monitorPortSelected && !c.diagnosisOpen;
    case CommandId::ConfigureWeb:
        return c.rowSelected && capabilitiesOf(c.selectedProductId).web;
    case CommandId::ConfigureTelnet:
    case CommandId::Memo:
        return c.rowSelected;
    case CommandId::ConfigureSsh:
        return c.rowSelected && capabilitiesOf(c.selectedProductId).ssh;
    case CommandId::Delete:
    case CommandId::DeleteAll:
        return !c.busy && c.rowSelected;
    case CommandId::ViewTrapReceiver:
        // Viewing the trap receiver also needs the SNMP service started, while LogSnmpTrap below
        // does not.
        return c.trapReceiverSupported && c.snmpServiceStarted && c.trapReceiverSetting == "Enable";
    case CommandId::ViewLocatingServer:
        return c.locatingServerSetting == "Enable";
    case CommandId::LogSnmpTrap:
        return c.trapReceiverSupported && c.trapReceiverSetting == "Enable";
    case CommandId::Compare:
    case CommandId::UndoEdit:
        // The rows to compare (or edits to undo) are known only to the configuration list.
        return c.rowSelected && !c.busy;
    case CommandId::Refresh:
        return c.rowSelected && !c.busy && c.lowerPane == LowerPane::Configuration;
    case CommandId::FleetLoad:
    case CommandId::FleetReboot:
        // Which devices are chosen is known only to the device list.
        return c.rowSelected && !c.busy;
    case CommandId::ExportChosenDevices:
    case CommandId::ExportAllDevices:
        return true;
    case CommandId::Exit:
    case CommandId::Options:
    case CommandId::ViewToolbar:
    case CommandId::ViewStatusBar:
    case CommandId::ViewDeviceList:
    case CommandId::ViewMemo:
    case CommandId::Help:
    case CommandId::About:
        return true;
    }
    // This is reached only for an id outside the listed cases, such as one cast from an integer,
    // and such ids stay disabled.
    return false;
}

}  // namespace quenda
