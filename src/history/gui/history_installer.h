#pragma once

class QDockWidget;

namespace quenda {

class DeviceTable;
class Shell;
class WorkingDirectory;

// Puts the History pane into a dock of its own below the main window's panes, hidden until
// "History" in the View menu shows it, and makes it follow the selected device. The pane reads the
// history again when the device, a filter or the table's rows change (each operation's outcome
// changes the device's status) and when it is shown.
QDockWidget* installHistory(Shell& shell, DeviceTable& devices, const WorkingDirectory& directory);

}  // namespace quenda
