#pragma once

#include "tools/tool_launcher.h"

namespace quenda {

// Starts programs as detached processes; addresses and documents are handed to the desktop's
// opener program (for the command line, which has no desktop services of its own).
class ProcessToolLauncher final : public ToolLauncher {
public:
    static constexpr auto kUrlOpener = "xdg-open";

    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool openUrl(const QUrl& url) override;
};

}  // namespace quenda
