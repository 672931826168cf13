#pragma once

namespace quenda {

class CFVMonitor;
class CMainFrame;
class Console;
class ManagementSession;

// Wires the monitor pane into the main window: the start checks when the monitor button is
// pressed, the activation each time the pane is shown or the device list asks for a
// refresh, stopping when the configuration view comes back, the row selection, the context
// menu (Diagnosis, Options) and the one Diagnosis window.
CFVMonitor* installMonitor(CMainFrame& frame, Console& console, ManagementSession& session);

}  // namespace quenda
