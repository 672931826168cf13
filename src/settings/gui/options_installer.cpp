/*
 * Registers the Options command: each run builds a new modal Options dialog over the shell's
 * window, gives it the notifications setting (possibly null) and destroys it when exec returns.
 */
#include "settings/gui/options_installer.h"

#include "app/gui/command_registry.h"
#include "app/gui/shell.h"
#include "settings/gui/options_dialog.h"

namespace quenda {

void installOptions(Shell& shell, ConsoleSettings& settings, const WorkingDirectory& directory,
                    TrapNoticeSetting* trapNotices)
{
    CommandRegistry& commands = shell.commands();
    // The action keeps references, so the shell, settings and directory must outlive the
    // registered command.
    commands.registerCommand(
        CommandId::Options,
        [&shell, &settings, &directory, trapNotices] {
            OptionsDialog dialog(settings, directory, {}, shell.window());
            dialog.setTrapNoticeSetting(trapNotices);
            dialog.exec();
        },
        commands.tableRule(CommandId::Options));
}

}  // namespace quenda
