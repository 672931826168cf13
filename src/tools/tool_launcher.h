#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace quenda {

// Hands work to other programs without waiting for them. The window and the command line
// each have their own; tests record what would have been started.
class ToolLauncher {
public:
    virtual ~ToolLauncher() = default;

    // Starts the program detached from the console; false when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // Opens a web address or a local document with the desktop's handler; false when no
    // handler could be started.
    virtual bool openUrl(const QUrl& url) = 0;
    // Why the last start failed, when the launcher knows more than that it failed.
    virtual QString failureReason() const { return {}; }
};

}  // namespace quenda
