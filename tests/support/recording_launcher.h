#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

#include "tools/tool_launcher.h"

namespace quenda::test {

// Records what would have been started instead of starting anything; answers as told.
class RecordingLauncher final : public ToolLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };

    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool openUrl(const QUrl& url) override;

    // Whether the next starts succeed (a missing program when false).
    void setStartable(bool startable) { m_startable = startable; }
    const std::vector<Start>& starts() const { return m_starts; }
    const std::vector<QUrl>& urls() const { return m_urls; }

private:
    bool m_startable = true;
    std::vector<Start> m_starts;
    std::vector<QUrl> m_urls;
};

}  // namespace quenda::test
