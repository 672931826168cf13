#include "locator/gui/locating_server_installer.h"

#include <QDockWidget>

#include "app/console.h"
#include "app/gui/main_window.h"
#include "locator/gui/locating_server_pane.h"
#include "locator/locating_server.h"
#include "locator/locating_settings.h"

namespace quenda {

LocatingServerInstaller::LocatingServerInstaller(CMainFrame& frame, Console& console,
                                                 const LocatingServerOptions& options)
    : QObject(&frame), m_frame(frame)
{
    m_server = new LocatingServer(console, nullptr, options);
    m_pane = new CFVLocatingServer(*m_server);
    // The server lives as long as its pane: the socket closes when the pane goes.
    m_server->setParent(m_pane);
    frame.setPaneWidget(Pane::LocatingServer, m_pane);
    connect(m_server, &LocatingServer::configurationRefreshRequested, &frame,
            &CMainFrame::configurationRefreshRequested);
    const LocatingSettings settings = locatingSettings(console.settings());
    if (settings.enabled)
        m_server->start(settings.port.value_or(0));
}

void LocatingServerInstaller::applyLocatingSettings(bool enabled, quint16 port)
{
    if (!enabled) {
        m_server->stop();
        m_frame.dock(Pane::LocatingServer)->hide();
        m_frame.refreshCommandStates();
        return;
    }
    if (!m_server->isListening() || m_server->port() != port)
        m_server->start(port);
    m_frame.dock(Pane::LocatingServer)->show();
    m_frame.refreshCommandStates();
}

LocatingServerInstaller* installLocatingServer(CMainFrame& frame, Console& console)
{
    return new LocatingServerInstaller(frame, console, LocatingServerOptions{});
}

}  // namespace quenda
