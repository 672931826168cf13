#pragma once

#include <QObject>

#include <cstdint>

namespace quenda {

class ConsoleSettings;
class DeviceList;
class LocatingServer;
class LocatingServerPane;
class LowerPaneState;
class Prompter;
class Shell;
struct LocatingServerOptions;

// What the locating server works with.
struct LocatingParts {
    DeviceList& list;
    const LowerPaneState& lowerPane;
    Prompter& prompter;
    // Their locating server lines start it; the Options dialog's change moves or stops it.
    ConsoleSettings& settings;
};

// Puts the locating server pane into its dock and runs the server: started at creation when
// the settings enable it, started, moved or stopped later by the options. Registers the rule
// of View > Locating Server.
class LocatingServerInstaller final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocatingServerInstaller)

public:
    LocatingServerInstaller(Shell& shell, LocatingParts parts, const LocatingServerOptions& options);

    LocatingServer& server() { return *m_server; }
    LocatingServerPane* pane() const { return m_pane; }

public slots:
    // The options changed: enabled listens on the port (again on a new one) and shows the
    // pane; disabled stops listening and hides the pane.
    void applyLocatingSettings(bool enabled, quint16 port);

private:
    Shell& m_shell;
    LocatingServer* m_server;
    LocatingServerPane* m_pane;
};

// Called once by the composition root after the settings were read.
LocatingServerInstaller* installLocatingServer(Shell& shell, LocatingParts parts);

}  // namespace quenda
