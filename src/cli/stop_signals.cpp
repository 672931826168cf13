/*
 * Routes SIGINT and SIGTERM into a Qt event loop through a self-pipe. The handler only writes one
 * byte to the pipe, and a socket notifier on the read end quits the loop from ordinary code. The
 * pipe is a file-scope global because the handler has no way to reach an instance.
 */
#include "cli/stop_signals.h"

#include <unistd.h>

namespace quenda {

namespace {

int g_stopPipe[2] = {-1, -1};

void onStopSignal(int)
{
    // The handler does nothing but one write; the byte's value is never read, only its arrival.
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_stopPipe[1], &byte, 1);
}

}  // namespace

StopSignals::StopSignals(QEventLoop& loop)
{
    // On failure no notifier or handler is installed, so armed() stays false and the destructor
    // does nothing.
    if (::pipe(g_stopPipe) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_stopPipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    m_previousInt = std::signal(SIGINT, onStopSignal);
    m_previousTerm = std::signal(SIGTERM, onStopSignal);
}

StopSignals::~StopSignals()
{
    if (!armed())
        return;
    std::signal(SIGINT, m_previousInt);
    std::signal(SIGTERM, m_previousTerm);
    m_notifier.reset();
    ::close(g_stopPipe[0]);
    ::close(g_stopPipe[1]);
    // Reset so that a later StopSignals starts from a closed pipe.
    g_stopPipe[0] = g_stopPipe[1] = -1;
}

}  // namespace quenda
