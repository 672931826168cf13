#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <optional>
#include <vector>

#include "history/history_event.h"

namespace quenda {

// The history database of a working folder (SQLite through Qt SQL): one table of events with an
// index by device and time. Each store is one connection, to be used on the thread that opened
// it. Every failure leaves its text in lastError().
class HistoryStore final {
public:
    // The file name of the database in the working folder.
    static constexpr auto kFileName = "history.sqlite";

    HistoryStore() = default;
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // Opens (creating it with mode 0600 when missing) the database at path, in WAL mode, and
    // makes sure its table and index are there. readOnly opens an existing file only.
    bool open(const QString& path, bool readOnly = false);
    bool isOpen() const { return !m_connection.isEmpty(); }
    void close();

    // Appends the events in one transaction; nothing is kept when it fails.
    bool append(const std::vector<HistoryEvent>& events);
    // Removes the events the retention does not keep (nowMs: the time it is now).
    bool prune(const HistoryRetention& retention, std::int64_t nowMs);
    // The events the filter asks for, newest first; nullopt when the read failed.
    std::optional<std::vector<HistoryEvent>> query(const HistoryFilter& filter);
    std::optional<std::int64_t> count();

    const QString& lastError() const { return m_lastError; }

private:
    bool exec(const QString& statement);
    bool fail(const QString& what, const QString& error);

    QString m_connection;
    QSqlDatabase m_db;
    // The insert of append(), prepared once per connection.
    std::optional<QSqlQuery> m_insert;
    QString m_lastError;
};

}  // namespace quenda
