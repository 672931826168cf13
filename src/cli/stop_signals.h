#pragma once

#include <QEventLoop>
#include <QSocketNotifier>

#include <csignal>
#include <memory>

namespace quenda {

// While it lives, Ctrl+C and SIGTERM end the given event loop instead of the process, through a
// pipe written by the signal handler, so a command still stops its services and flushes its
// files. One at a time; the handlers that were installed before come back when it ends.
class StopSignals final {
public:
    explicit StopSignals(QEventLoop& loop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // False when the pipe could not be made; the signals then end the process as usual.
    bool armed() const { return m_notifier != nullptr; }

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
    void (*m_previousInt)(int) = SIG_DFL;
    void (*m_previousTerm)(int) = SIG_DFL;
};

}  // namespace quenda
