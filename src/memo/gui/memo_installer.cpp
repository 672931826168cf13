#include "memo/gui/memo_installer.h"

#include <memory>

#include "app/console.h"
#include "app/gui/main_window.h"
#include "memo/gui/memo_dialog.h"
#include "memo/gui/memo_pane.h"
#include "memo/memo_store.h"
#include "memo/selected_memo.h"

namespace quenda {

CFVMemo* installMemo(CMainFrame& frame, Console& console)
{
    auto* pane = new CFVMemo;
    frame.setPaneWidget(Pane::Memo, pane);
    auto store = std::make_shared<MemoStore>(console.workingDirectory(), console.prompter());
    auto* selected = new SelectedMemo(console.devices(), *store, pane);
    QObject::connect(selected, &SelectedMemo::textChanged, pane, &CFVMemo::showNote);
    pane->showNote(selected->text());
    QObject::connect(&console.deviceList(), &DeviceList::memoCleared, selected, &SelectedMemo::reload);

    QObject::connect(&frame, &CMainFrame::commandTriggered, pane, [&frame, &console, store, selected](CommandId id) {
        const DeviceRow* device = console.selectedDevice();
        if (id != CommandId::Memo || !device)
            return;
        const std::string mac = device->field(ColMac);
        const std::optional<std::string> note = store->openForEditing(mac);
        if (!note)
            return;
        MemoDialog dialog(*store, mac, *note, &frame);
        if (dialog.exec() == QDialog::Accepted)
            selected->reload();
    });
    return pane;
}

}  // namespace quenda
