/*
 * Wires the memo feature into the shell. A MemoPane in the Memo dock shows SelectedMemo's text,
 * which reloads when the selection changes and when the list clears memos. The Memo command opens
 * a modal MemoDialog for the selected device.
 */
#include "memo/gui/memo_installer.h"

#include <memory>

#include "app/gui/command_registry.h"
#include "app/gui/shell.h"
#include "inventory/device_list.h"
#include "memo/gui/memo_dialog.h"
#include "memo/gui/memo_pane.h"
#include "memo/memo_store.h"
#include "memo/selected_memo.h"

namespace quenda {

MemoPane* installMemo(Shell& shell, DeviceList& list, const WorkingDirectory& directory, Prompter& prompter)
{
    auto* pane = new MemoPane;
    shell.panes().setPaneWidget(Pane::Memo, pane);
    // The store is shared so that the command's lambda keeps it alive after this function returns;
    // SelectedMemo only holds a reference to it.
    auto store = std::make_shared<MemoStore>(directory, prompter);
    DeviceTable& devices = list.table();
    auto* selected = new SelectedMemo(devices, *store, pane);
    QObject::connect(selected, &SelectedMemo::textChanged, pane, &MemoPane::showNote);
    pane->showNote(selected->text());
    QObject::connect(&list, &DeviceList::memoCleared, selected, &SelectedMemo::reload);

    CommandRegistry& commands = shell.commands();
    commands.registerCommand(
        CommandId::Memo,
        [&shell, &devices, store, selected] {
            const DeviceRow* device = devices.selectedDevice();
            if (!device)
                return;
            const std::string mac = device->field(ColMac);
            const std::optional<std::string> note = store->openForEditing(mac);
            // nullopt means an existing note could not be read and has already been reported, so
            // no dialog opens that could overwrite it.
            if (!note)
                return;
            MemoDialog dialog(*store, mac, *note, shell.window());
            // Only an accepted dialog (a successful save) makes the pane read the note again.
            if (dialog.exec() == QDialog::Accepted)
                selected->reload();
        },
        commands.tableRule(CommandId::Memo));
    return pane;
}

}  // namespace quenda
