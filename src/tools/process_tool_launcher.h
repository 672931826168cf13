#pragma once

#include <QProcessEnvironment>

#include "tools/tool_launcher.h"

namespace quenda {

// Starts programs as detached processes; addresses and documents are handed to the desktop's
// opener program (for the command line, which has no desktop services of its own). The
// programs get this program's environment without the password variable.
class ProcessToolLauncher final : public ToolLauncher {
public:
    static constexpr auto kUrlOpener = "xdg-open";
    static constexpr auto kPasswordVariable = "QUENDA_PASSWORD";

    static QProcessEnvironment childEnvironment();

    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool openUrl(const QUrl& url) override;
};

}  // namespace quenda
