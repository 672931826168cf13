#include "traps/gui/trap_installer.h"

#include "app/gui/main_window.h"
#include "traps/gui/trap_pane.h"
#include "traps/trap_service.h"

namespace quenda {

TrapInstallation installTraps(CMainFrame& frame, Console& console)
{
    auto* pane = new CFVTrap;
    frame.setPaneWidget(Pane::Trap, pane);
    auto* service = new TrapService(console, TrapReceiverOptions{}, &frame);
    QObject::connect(&service->receiver(), &TrapReceiver::trapsReceived, pane, &CFVTrap::addTraps);
    service->startFromSettings();
    return {pane, service};
}

}  // namespace quenda
