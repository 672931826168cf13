/*
 * Holds the fixed list of table-driven commands in a constexpr array and offers three reads over
 * it: the whole table as a span, one entry looked up by id, and the label a menu shows. Entries
 * hold string views onto literals, so the span and every returned reference stay valid for the
 * whole run. The order of the entries is the order in which the command registry creates its
 * actions.
 */
#include "app/command_table.h"

#include <array>
#include <stdexcept>

namespace quenda {

namespace {

// Each entry gives id, menu, submenu, label, key text, shortcut, status text and tooltip. The
// trailing true marks the View toggles as checkable, and every other entry keeps the default
// false. Key text is only shown in the label, while shortcut is what gets bound to a key, so the
// two may differ even though here each pair is equal.
constexpr std::array kCommands{
    CommandInfo{CommandId::Clear, "&File", "", "&Clear", "Alt+C", "Alt+C", "Clear all the password", "Clear"},
    CommandInfo{CommandId::Exit, "&File", "", "E&xit", "Alt+X", "Alt+X",
                "Quit the application; prompts to save documents", "Exit"},
    CommandInfo{CommandId::QuickConnect, "&Search", "", "&Quick Connect", "Ctrl+Q", "Ctrl+Q",
                "Probe a device with IP address", "Quick Connect"},
    CommandInfo{CommandId::Probe, "&Search", "", "&Probe", "Ctrl+P", "Ctrl+P", "Probe devices", "Probe"},
    CommandInfo{CommandId::Set, "&Device", "", "Se&t", "Ctrl+T", "Ctrl+T",
                "Set the properties of the selected device", "Set"},
    CommandInfo{CommandId::Reboot, "&Device", "", "&Reboot", "Ctrl+R", "Ctrl+R", "Reboot the selected device",
                "Reboot"},
    CommandInfo{CommandId::Diagnosis, "&Device", "", "D&iagnosis", "Ctrl+I", "Ctrl+I",
                "Diagnose the selected device", "Diagnosis"},
    CommandInfo{CommandId::ConfigureWeb, "&Device", "Configure", "&Web", "Ctrl+Shift+W", "Ctrl+Shift+W",
                "Configure the selected device through web interface", "Web"},
    CommandInfo{CommandId::ConfigureTelnet, "&Device", "Configure", "&Telnet", "Ctrl+Shift+T", "Ctrl+Shift+T",
                "Configure the selected device through telnet CLI", "Telnet"},
    CommandInfo{CommandId::ConfigureSsh, "&Device", "Configure", "&SSH", "Ctrl+Shift+S", "Ctrl+Shift+S",
                "Configure the selected device through SSH CLI", "SSH"},
    CommandInfo{CommandId::Memo, "&Device", "", "&Memo", "Ctrl+M", "Ctrl+M", "Take notes of the selected device",
                "Memo"},
    CommandInfo{CommandId::Load, "&Device", "", "&Load", "Ctrl+L", "Ctrl+L", "Open an existing document", "Load"},
    CommandInfo{CommandId::Save, "&Device", "", "&Save", "Ctrl+S", "Ctrl+S", "Save the active document", "Save"},
    CommandInfo{CommandId::Delete, "&Device", "", "&Delete", "Ctrl+D", "Ctrl+D",
                "Delete the selected device from device list", "Delete"},
    // No key triggers Delete All, and the label names none: deleting every device should never
    // be one slip of the fingers away.
    CommandInfo{CommandId::DeleteAll, "&Device", "", "Delete &All", "", "",
                "Delete all device from device list", "Delete All"},
    CommandInfo{CommandId::Options, "&Device", "", "&Options", "Ctrl+O", "Ctrl+O",
                "Set options for the application", "Options"},
    CommandInfo{CommandId::ViewToolbar, "&View", "", "&Toolbar", "", "", "Show or hide the toolbar",
                "Toggle ToolBar", true},
    CommandInfo{CommandId::ViewStatusBar, "&View", "", "&Status Bar", "", "", "Show or hide the status bar",
                "Toggle StatusBar", true},
    CommandInfo{CommandId::ViewDeviceList, "&View", "", "&Device List", "", "", "Show or hide the device list",
                "Device List", true},
    CommandInfo{CommandId::ViewTrapReceiver, "&View", "", "Trap &Receiver", "", "",
                "Show or hide the trap receiver", "Trap Receiver", true},
    CommandInfo{CommandId::ViewMemo, "&View", "", "&Memo", "", "", "Show or hide the memo", "Memo", true},
    CommandInfo{CommandId::ViewLocatingServer, "&View", "", "&Locating Server", "", "",
                "Show or hide the locating server", "Locating Server", true},
    CommandInfo{CommandId::LogSnmpTrap, "&Log", "", "&SNMP Trap", "", "", "Display the SNMP traps", "SNMP Trap"},
    CommandInfo{CommandId::Help, "&Help", "", "&Help", "F1", "F1", "Display the help", "Help"},
    CommandInfo{CommandId::About, "&Help", "", "&About Quenda Manager...", "", "",
                "Display program information, version number and copyright", "About"},
};

}  // namespace

// The span views the static array itself, so callers never own or copy the entries.
std::span<const CommandInfo> commandTable()
{
    return kCommands;
}

const CommandInfo& commandInfo(CommandId id)
{
    // A linear search over the table's entries. Ids appended to the enum for subsystems' own
    // commands, such as Compare or FleetReboot, are not in the table and end in the throw below.
    for (const CommandInfo& info : kCommands)
        if (info.id == id)
            return info;
    throw std::logic_error("command missing from the command table");
}

std::string menuLabel(const CommandInfo& info)
{
    // Example: Set gives "Se&t\tCtrl+T". Delete All has empty key text and stays "Delete &All",
    // with no tab appended.
    std::string label(info.label);
    if (!info.keyText.empty())
        label.append("\t").append(info.keyText);
    return label;
}

}  // namespace quenda
