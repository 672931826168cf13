#pragma once

namespace quenda {

class DeviceList;
class MemoPane;
class Prompter;
class Shell;
class WorkingDirectory;

// Puts the memo pane into the main window's "Memo" dock, makes it follow the selected
// device, and registers Memo: the Memo dialog for the selected device.
MemoPane* installMemo(Shell& shell, DeviceList& list, const WorkingDirectory& directory, Prompter& prompter);

}  // namespace quenda
