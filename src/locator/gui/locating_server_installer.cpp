/*
 * Builds the locating server and its pane and keeps the server in step with the options: the
 * constructor creates both, docks the pane, forwards configuration refresh requests to the shell
 * and starts listening when the settings read enable it; applyLocatingSettings follows each later
 * change.
 */
#include "locator/gui/locating_server_installer.h"

#include "app/gui/command_registry.h"
#include "app/gui/shell.h"
#include "locator/gui/locating_server_pane.h"
#include "locator/locating_server.h"
#include "locator/locating_settings.h"
#include "settings/console_settings.h"

namespace quenda {

LocatingServerInstaller::LocatingServerInstaller(Shell& shell, LocatingParts parts,
                                                 const LocatingServerOptions& options)
    : QObject(shell.window()), m_shell(shell)
{
    // Created without a parent so that the pane, built on it next, can become its parent.
    m_server = new LocatingServer(parts.list, parts.lowerPane, parts.prompter, nullptr, options);
    m_pane = new LocatingServerPane(*m_server);
    // The server lives as long as its pane: the socket closes when the pane goes.
    m_server->setParent(m_pane);
    shell.panes().setPaneWidget(Pane::LocatingServer, m_pane);
    // The pane's check mark shows and hides it (see the main window).
    CommandRegistry& commands = shell.commands();
    commands.registerCommand(CommandId::ViewLocatingServer, {}, commands.tableRule(CommandId::ViewLocatingServer));
    connect(m_server, &LocatingServer::configurationRefreshRequested, &shell, &Shell::configurationRefreshRequested);
    const LocatingSettings settings = locatingSettings(parts.settings.lines());
    // An enabled setting without a port calls start(0), which the server refuses with an error
    // message.
    if (settings.enabled)
        m_server->start(settings.port.value_or(0));
    connect(&parts.settings, &ConsoleSettings::locatingServerChanged, this,
            &LocatingServerInstaller::applyLocatingSettings);
}

void LocatingServerInstaller::applyLocatingSettings(bool enabled, quint16 port)
{
    if (!enabled) {
        m_server->stop();
        m_shell.panes().setPaneShown(Pane::LocatingServer, false);
        return;
    }
    // Example: listening on 5000 and the options say 5000, nothing restarts; with 5001, start()
    // closes the old socket and binds the new port.
    if (!m_server->isListening() || m_server->port() != port)
        m_server->start(port);
    m_shell.panes().setPaneShown(Pane::LocatingServer, true);
}

LocatingServerInstaller* installLocatingServer(Shell& shell, LocatingParts parts)
{
    return new LocatingServerInstaller(shell, parts, LocatingServerOptions{});
}

}  // namespace quenda
