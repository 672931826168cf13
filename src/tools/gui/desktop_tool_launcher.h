#pragma once

#include "tools/tool_launcher.h"

namespace quenda {

// Starts programs as detached processes and opens addresses and documents through the
// desktop's URL handler.
class DesktopToolLauncher final : public ToolLauncher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool openUrl(const QUrl& url) override;
};

}  // namespace quenda
