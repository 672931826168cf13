#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "history/history_event.h"

namespace quenda {

// Reads the history of a working folder on the calling thread, with a connection of its own,
// after this process's own recorder for the folder has written what it queued. An empty
// history when none has been recorded; nullopt, with the reason in error, when the database
// cannot be read.
std::optional<std::vector<HistoryEvent>> readHistory(const QString& dir, const HistoryFilter& filter,
                                                     QString* error = nullptr);

}  // namespace quenda
