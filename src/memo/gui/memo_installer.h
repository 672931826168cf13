#pragma once

namespace quenda {

class CFVMemo;
class CMainFrame;
class Console;

// Puts the memo pane into the main window's "Memo" dock, makes it follow the selected
// device, and opens the Memo dialog for the selected device on the Memo command.
CFVMemo* installMemo(CMainFrame& frame, Console& console);

}  // namespace quenda
