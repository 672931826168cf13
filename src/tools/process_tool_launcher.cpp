#include "tools/process_tool_launcher.h"

#include <QProcess>

namespace quenda {

bool ProcessToolLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool ProcessToolLauncher::openUrl(const QUrl& url)
{
    return QProcess::startDetached(kUrlOpener, {url.toString()});
}

}  // namespace quenda
