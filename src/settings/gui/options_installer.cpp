#include "settings/gui/options_installer.h"

#include "app/console.h"
#include "app/gui/main_window.h"
#include "settings/gui/options_dialog.h"

namespace quenda {

void installOptions(CMainFrame& frame, Console& console)
{
    QObject::connect(&frame, &CMainFrame::commandTriggered, &frame, [&frame, &console](CommandId id) {
        if (id != CommandId::Options)
            return;
        OptionsDialog dialog(console.consoleSettings(), console.workingDirectory(), {}, &frame);
        dialog.exec();
    });
}

}  // namespace quenda
