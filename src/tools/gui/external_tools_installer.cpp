/*
 * Builds the object that carries out the Web, Telnet, SSH and Help commands and wires those four
 * command ids to it in the shell's registry.
 */
#include "tools/gui/external_tools_installer.h"

#include <QWidget>

#include "app/gui/command_registry.h"
#include "tools/gui/external_tool_commands.h"
#include "app/gui/shell.h"

namespace quenda {

ExternalToolCommands* installExternalTools(Shell& shell, const ConsoleSettings& settings, const DeviceTable& devices,
                                           const WorkingDirectory& directory, Prompter& prompter)
{
    // Parented to the main window, which deletes it with itself; the returned pointer does not own
    // it.
    auto* tools = new ExternalToolCommands(settings, devices, directory, prompter, shell.window());
    CommandRegistry& commands = shell.commands();
    for (CommandId id : {CommandId::ConfigureWeb, CommandId::ConfigureTelnet, CommandId::ConfigureSsh, CommandId::Help})
        commands.registerCommand(id, [tools, id] { tools->run(id); }, commands.tableRule(id));
    return tools;
}

}  // namespace quenda
