#pragma once

namespace quenda {

class CFVDeviceList;
class CMainFrame;
class Console;

// Puts the device list pane into the main window's "DeviceList" dock and wires it in: the
// Delete, Delete All and Clear commands, the "Device" context menu, the port filter, the
// switch back to the configuration view, and the write of "Registration.txt" at shutdown.
CFVDeviceList* installDeviceList(CMainFrame& frame, Console& console);

}  // namespace quenda
