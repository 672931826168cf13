#pragma once

#include <QObject>

#include <cstdint>

namespace quenda {

class CFVLocatingServer;
class CMainFrame;
class Console;
class LocatingServer;
struct LocatingServerOptions;

// Puts the locating server pane into its dock and runs the server: started at creation when
// the settings enable it, started, moved or stopped later by the options.
class LocatingServerInstaller final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocatingServerInstaller)

public:
    LocatingServerInstaller(CMainFrame& frame, Console& console, const LocatingServerOptions& options);

    LocatingServer& server() { return *m_server; }
    CFVLocatingServer* pane() const { return m_pane; }

public slots:
    // The options changed: enabled listens on the port (again on a new one) and shows the
    // pane; disabled stops listening and hides the pane.
    void applyLocatingSettings(bool enabled, quint16 port);

private:
    CMainFrame& m_frame;
    LocatingServer* m_server;
    CFVLocatingServer* m_pane;
};

// Called once by the main window after the settings were read.
LocatingServerInstaller* installLocatingServer(CMainFrame& frame, Console& console);

}  // namespace quenda
