#include "tools/gui/desktop_tool_launcher.h"

#include <QDesktopServices>
#include <QProcess>

#include "tools/process_tool_launcher.h"

namespace quenda {

bool DesktopToolLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(ProcessToolLauncher::childEnvironment());
    return process.startDetached();
}

bool DesktopToolLauncher::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

}  // namespace quenda
