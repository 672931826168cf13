#include <QCoreApplication>

#include <iostream>
#include <unistd.h>

#include "cli/cli_app.h"
#include "common/secret_memory.h"
#include "history/history_recorder.h"

int main(int argc, char* argv[])
{
    // Device passwords are held in memory while a command runs.
    quenda::keepSecretsOutOfCoreDumps();
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName("Morvant");
    QCoreApplication::setApplicationName("RURodudoz");
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const int status = quenda::runCli(arguments, std::cout, std::cerr, std::cin, ::isatty(STDIN_FILENO) != 0,
                                      ::isatty(STDERR_FILENO) != 0, ::isatty(STDOUT_FILENO) != 0);
    // The events of the run are written while the application object is still whole.
    quenda::HistoryRecorder::flushAll();
    return status;
}
