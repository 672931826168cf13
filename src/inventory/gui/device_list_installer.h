#pragma once

#include <functional>

namespace quenda {

class DeviceList;
class DeviceListPane;
class Prompter;
class Shell;
class StateFlag;

// What the device list pane works with.
struct DeviceListParts {
    DeviceList& list;
    const StateFlag& busy;
    // Cleared when the device list resets the monitor's port selection.
    StateFlag& monitorPortSelected;
    // Runs the step when the console shuts down.
    std::function<void(std::function<void()> step)> addShutdownStep;
    // Asks before Delete, Delete All and Clear.
    Prompter& prompter;
};

// Puts the device list pane into the main window's "DeviceList" dock and wires it in: the
// Delete, Delete All and Clear commands, the "Device" context menu, the port filter, the
// switch back to the configuration view, and the write of "Registration.txt" at shutdown.
DeviceListPane* installDeviceList(Shell& shell, DeviceListParts parts);

}  // namespace quenda
