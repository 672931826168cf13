#include "traps/gui/trap_installer.h"

#include "app/gui/main_window.h"
#include "traps/gui/trap_log_dialog.h"
#include "traps/gui/trap_pane.h"
#include "traps/trap_service.h"

namespace quenda {

TrapInstallation installTraps(CMainFrame& frame, Console& console)
{
    auto* pane = new CFVTrap;
    frame.setPaneWidget(Pane::Trap, pane);
    auto* service = new TrapService(console, TrapReceiverOptions{}, &frame);
    QObject::connect(&service->receiver(), &TrapReceiver::trapsReceived, pane, &CFVTrap::addTraps);
    QObject::connect(&frame, &CMainFrame::commandTriggered, pane, [&frame, &console](CommandId id) {
        if (id != CommandId::LogSnmpTrap)
            return;
        TrapLogDialog dialog(console, &frame);
        dialog.exec();
    });
    service->startFromSettings();
    return {pane, service};
}

}  // namespace quenda
