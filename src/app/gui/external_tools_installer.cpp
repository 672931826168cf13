#include "app/gui/external_tools_installer.h"

#include "app/console.h"
#include "app/external_tools.h"
#include "app/gui/desktop_tool_launcher.h"
#include "app/gui/main_window.h"

namespace quenda {

void installExternalTools(CMainFrame& frame, Console& console, std::shared_ptr<ToolLauncher> launcher)
{
    if (!launcher)
        launcher = std::make_shared<DesktopToolLauncher>();
    auto tools = std::make_shared<ExternalTools>(console, *launcher);
    QObject::connect(&frame, &CMainFrame::commandTriggered, &frame, [tools, launcher](CommandId id) {
        switch (id) {
        case CommandId::ConfigureWeb:
            tools->start(ExternalTool::Web);
            break;
        case CommandId::ConfigureTelnet:
            tools->start(ExternalTool::Telnet);
            break;
        case CommandId::ConfigureSsh:
            tools->start(ExternalTool::Ssh);
            break;
        case CommandId::Help:
            tools->openHelp();
            break;
        default:
            break;
        }
    });
}

}  // namespace quenda
