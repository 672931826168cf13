#include "tools/gui/desktop_tool_launcher.h"

#include <QDesktopServices>
#include <QProcess>

namespace quenda {

bool DesktopToolLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool DesktopToolLauncher::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

}  // namespace quenda
