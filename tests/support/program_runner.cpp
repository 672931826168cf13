#include "support/program_runner.h"

#include <QProcess>

namespace quenda::test {

QString programPath(const QString& name)
{
    const QString build = qEnvironmentVariable("QUENDA_BUILD_DIR", "build");
    if (name == "quenda")
        return build + "/src/cli/quenda";
    if (name == "quenda-devsim")
        return build + "/src/devsim/quenda-devsim";
    return build + "/src/app/gui/quenda-manager";
}

ProgramResult runProgram(const QString& name, const QStringList& arguments, const QByteArray& input, int timeoutMs)
{
    QProcess process;
    process.start(programPath(name), arguments);
    if (!process.waitForStarted(timeoutMs))
        return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace quenda::test
