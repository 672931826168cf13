/*
 * Creates the external-tool command handler as a child of the frame and routes every command the
 * frame triggers to it.
 */
#include "app/gui/external_tools_installer.h"

#include "app/gui/external_tool_commands.h"
#include "app/gui/main_window.h"

namespace quenda {

// The returned object is owned by the frame through Qt parenting, so callers must not delete it.
ExternalToolCommands* installExternalTools(CMainFrame& frame, Console& console)
{
    auto* commands = new ExternalToolCommands(console, &frame);
    QObject::connect(&frame, &CMainFrame::commandTriggered, commands, &ExternalToolCommands::run);
    return commands;
}

}  // namespace quenda
