#include "tools/process_tool_launcher.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace quenda {

QProcessEnvironment ProcessToolLauncher::childEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A password given to this program is never handed on to the tools it starts.
    environment.remove(kPasswordVariable);
    return environment;
}

bool ProcessToolLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(childEnvironment());
    return process.startDetached();
}

bool ProcessToolLauncher::openUrl(const QUrl& url)
{
    return startDetached(kUrlOpener, {url.toString()});
}

}  // namespace quenda
