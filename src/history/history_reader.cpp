/*
 * Reads a folder's history on the calling thread through a short-lived HistoryStore opened
 * read-only.
 */
#include "history/history_reader.h"

#include <QFile>

#include "history/history_recorder.h"
#include "history/history_store.h"

namespace quenda {

std::optional<std::vector<HistoryEvent>> readHistory(const QString& dir, const HistoryFilter& filter, QString* error)
{
    // Without this flush, events that this process's recorder has queued could still be missing
    // from the file.
    HistoryRecorder::flushExisting(dir);
    const QString path = HistoryRecorder::databasePath(dir);
    if (!QFile::exists(path))
        return std::vector<HistoryEvent>{};
    HistoryStore store;
    std::optional<std::vector<HistoryEvent>> events;
    if (store.open(path, true))
        events = store.query(filter);
    if (!events && error)
        *error = store.lastError();
    return events;
}

}  // namespace quenda
