#pragma once

#include "tools/terminal_emulator.h"
#include "tools/tool_launcher.h"

namespace quenda {

// Starts connection tools inside a terminal emulator, so that a window shows them, and opens
// addresses and documents through the desktop's URL handler.
class DesktopToolLauncher final : public ToolLauncher {
public:
    // The emulators are looked for as the finder is told (by default $TERMINAL and PATH).
    explicit DesktopToolLauncher(TerminalEmulatorFinder finder = TerminalEmulatorFinder(qEnvironmentVariable("TERMINAL")));

    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool openUrl(const QUrl& url) override;
    QString failureReason() const override { return m_failure; }

private:
    TerminalEmulatorFinder m_finder;
    QString m_failure;
};

}  // namespace quenda
