#pragma once

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "history/history_event.h"

namespace quenda {

// Writes events to the history database on a thread of its own with its own connection, in
// batches: whoever records only appends to a queue under a lock, so a burst of traps costs the
// receiver no disk time. The first failure (a database that cannot be opened, is locked or
// corrupt, a full disk) is reported once through the reporter, from the writer thread; after it
// the writer drops what it gets and the console carries on without history.
class HistoryWriter final {
public:
    using Reporter = std::function<void(const QString& text)>;

    // user: given to the events handed over without one.
    HistoryWriter(QString path, HistoryRetention retention, Reporter reporter, std::string user = {});
    // Writes what is queued, then stops.
    ~HistoryWriter();
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    void add(HistoryEvent event);
    void addAll(std::vector<HistoryEvent> events);
    // Waits until every event added before the call has been written (or dropped).
    void flush();
    // The writer gave up after a failure.
    bool failed() const;
    const QString& path() const { return m_path; }

private:
    void run();
    // Writes one batch; false after a failure.
    bool write(std::vector<HistoryEvent>& batch, class HistoryStore& store);

    const QString m_path;
    const HistoryRetention m_retention;
    const Reporter m_reporter;
    const std::string m_user;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<HistoryEvent> m_queue;
    std::uint64_t m_added = 0;
    std::uint64_t m_handled = 0;
    bool m_stopping = false;
    bool m_failed = false;
    std::thread m_thread;
};

}  // namespace quenda
