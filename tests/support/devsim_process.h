#pragma once

#include <QProcess>
#include <QStringList>

#include <string>

namespace quenda::test {

// Runs quenda-devsim from the build folder for the length of a test: start() returns once
// the fleet is listening; the process is ended when the object goes away.
class DevsimProcess final {
public:
    DevsimProcess() = default;
    ~DevsimProcess();
    DevsimProcess(const DevsimProcess&) = delete;
    DevsimProcess& operator=(const DevsimProcess&) = delete;

    // True once the "devices on UDP port" line has appeared; false when the process ended
    // first or the line did not come within the time. A launcher (a program and its
    // arguments) starts the fleet in its place, as "netns-sites exec K" does in a site.
    bool start(const QStringList& arguments, int milliseconds = 10000, const QStringList& launcher = {});
    // Waits for the process to end by itself (--exit-after); its exit code, or -1.
    int waitForExit(int milliseconds = 15000);
    // Asks the process (by its own pid) to stop with SIGTERM and waits; its exit code, or -1.
    int stop();
    std::string errorOutput();
    // Waits until the text has appeared in the error output (the fleet's log); false when it
    // has not within the time.
    bool waitForErrorOutput(const std::string& text, int milliseconds = 5000);

    static QString programPath();

private:
    // Reads the standard output lines that have arrived; true once the ready line was among them.
    bool readReadyLine();

    QProcess m_process;
    QByteArray m_errors;
};

}  // namespace quenda::test
