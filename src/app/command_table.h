#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quenda {

enum class CommandId {
    Clear,
    Exit,
    QuickConnect,
    Probe,
    Set,
    Reboot,
    Diagnosis,
    ConfigureWeb,
    ConfigureTelnet,
    ConfigureSsh,
    Memo,
    Load,
    Save,
    Delete,
    DeleteAll,
    Options,
    ViewToolbar,
    ViewStatusBar,
    ViewDeviceList,
    ViewTrapReceiver,
    ViewMemo,
    ViewLocatingServer,
    LogSnmpTrap,
    Help,
    About,
    // Added by the configuration subsystem after Save; not in the command table.
    Compare,
    // Added by the management subsystem after Reboot; not in the command table.
    AssignAddress,
    // Added by the monitor after Diagnosis; not in the command table.
    MonitorRefresh,
    // Added by the configuration subsystem: undo the newest edit not yet sent, read the
    // selected device again.
    UndoEdit,
    Refresh,
    // Added by the device list: commands on every chosen device.
    FleetLoad,
    FleetReboot,
    ExportChosenDevices,
    ExportAllDevices,
};

// One entry of the command table: where the command sits in the menus, its label, the key
// named after a tab in the label, the key that really triggers it (empty when none), and the
// status-bar text and tooltip.
struct CommandInfo {
    CommandId id;
    std::string_view menu;
    std::string_view submenu;  // "Configure" for Web, Telnet, SSH; empty otherwise
    std::string_view label;
    std::string_view keyText;
    std::string_view shortcut;
    std::string_view statusText;
    std::string_view tooltip;
    bool checkable = false;
};

std::span<const CommandInfo> commandTable();
const CommandInfo& commandInfo(CommandId id);
// The menu label with its key after a tab ("Se&t\tCtrl+T"), or the plain label.
std::string menuLabel(const CommandInfo& info);

}  // namespace quenda
