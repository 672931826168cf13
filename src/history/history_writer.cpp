/*
 * Runs the history writer thread. Producers call add() or addAll() to append to m_queue under
 * m_mutex, waking the thread only when the queue was empty; run() swaps out the whole queue,
 * formats and appends it as one batch, and then adds its size to m_handled. flush() waits on
 * m_done until m_handled reaches the m_added it saw. On the first failure run() reports it, sets
 * m_failed, empties the queue and counts everything as handled, after which add() drops events.
 * The destructor sets m_stopping and joins, so the thread drains the queue before it ends.
 */
#include "history/history_writer.h"

#include <QDateTime>

#include "history/history_store.h"
#include "history/trap_history.h"

namespace quenda {
namespace {

// Events older than the retention are removed after this many events were written (and when
// the writer starts).
constexpr std::uint64_t kPruneEvery = 10'000;

}  // namespace

HistoryWriter::HistoryWriter(QString path, HistoryRetention retention, Reporter reporter, std::string user)
    : m_path(std::move(path))
    , m_retention(retention)
    , m_reporter(std::move(reporter))
    , m_user(std::move(user))
    , m_thread([this] { run(); })
{
}

HistoryWriter::~HistoryWriter()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock so run() cannot miss it between checking its wait predicate and
        // sleeping.
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void HistoryWriter::add(HistoryEvent event)
{
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_failed)
            return;
        // The writer takes the whole queue when it wakes: only the first event wakes it.
        wake = m_queue.empty();
        m_queue.push_back(std::move(event));
        ++m_added;
    }
    if (wake)
        m_wake.notify_one();
}

void HistoryWriter::addAll(std::vector<HistoryEvent> events)
{
    if (events.empty())
        return;
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_failed)
            return;
        wake = m_queue.empty();
        m_added += events.size();
        // When the queue is empty the caller's vector is swapped in, so no event is moved one by
        // one.
        if (wake)
            m_queue.swap(events);
        else
            m_queue.insert(m_queue.end(), std::make_move_iterator(events.begin()),
                           std::make_move_iterator(events.end()));
    }
    if (wake)
        m_wake.notify_one();
}

void HistoryWriter::flush()
{
    std::unique_lock lock(m_mutex);
    const std::uint64_t target = m_added;
    // Events added after this call are not waited for, and a failure releases the waiter at once
    // because m_handled is set to m_added then.
    m_done.wait(lock, [&] { return m_handled >= target || m_failed; });
}

bool HistoryWriter::failed() const
{
    std::lock_guard lock(m_mutex);
    return m_failed;
}

void HistoryWriter::run()
{
    HistoryStore store;
    // Opened with the first event: a run that records nothing leaves the folder alone.
    bool opened = false;
    bool healthy = true;
    QString failure;
    std::uint64_t sincePrune = 0;
    std::vector<HistoryEvent> batch;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            // healthy is written only by this thread, so a failure found on the last batch is
            // acted on here, before the next wait.
            if (!healthy && !m_failed) {
                // Reported before anyone waiting sees the failure.
                lock.unlock();
                if (m_reporter)
                    m_reporter(QStringLiteral("The history in %1 cannot be written (%2); the console carries on "
                                              "without recording history.")
                                   .arg(m_path, failure));
                lock.lock();
                m_failed = true;
                m_queue.clear();
                m_handled = m_added;
                m_done.notify_all();
            }
            m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
            // Stopping with events still queued writes them first; the loop ends only once the
            // queue is empty.
            if (m_queue.empty() && m_stopping)
                break;
            batch.swap(m_queue);
        }
        const std::uint64_t written = batch.size();
        if (!opened && !batch.empty()) {
            opened = true;
            // Opening prunes once, so old events are removed even when fewer than kPruneEvery are
            // written later.
            healthy = store.open(m_path) && store.prune(m_retention, QDateTime::currentMSecsSinceEpoch());
            if (!healthy)
                failure = store.lastError();
        }
        if (healthy) {
            // The work the recording threads were spared.
            for (HistoryEvent& event : batch) {
                formatTrapEvent(event);
                if (event.user.empty())
                    event.user = m_user;
            }
            healthy = store.append(batch);
            // Example: with batches of 3000 events, the prune runs after the fourth batch, when
            // sincePrune reaches 12000, and counting then starts again from zero.
            sincePrune += written;
            if (healthy && sincePrune >= kPruneEvery) {
                sincePrune = 0;
                healthy = store.prune(m_retention, QDateTime::currentMSecsSinceEpoch());
            }
            if (!healthy)
                failure = store.lastError();
        }
        batch.clear();
        {
            std::lock_guard lock(m_mutex);
            // Counted even when the batch was dropped after a failure, so flush() never waits on
            // it.
            m_handled += written;
        }
        m_done.notify_all();
    }
    store.close();
}

}  // namespace quenda
