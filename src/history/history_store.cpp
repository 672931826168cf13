/*
 * Wraps one named Qt SQLite connection to the events table. open prepares the file and the schema
 * (or checks a read-only file), append inserts batches in one transaction, prune deletes by age
 * and by count, and query and count read events back. Each failing step stores "what: reason"
 * through fail into m_lastError and returns false or nullopt. close drops the cached insert
 * statement before removing the connection, and the destructor calls close.
 */
#include "history/history_store.h"

#include <QAtomicInteger>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenda {
namespace {

QString nextConnectionName()
{
    // Atomic, so stores opened on different threads never get the same name; Qt connection names
    // are shared across the whole process.
    static QAtomicInteger<int> next = 0;
    return QStringLiteral("quenda-history-%1").arg(next.fetchAndAddRelaxed(1));
}

// Creates the file with mode 0600 before SQLite opens it (SQLite gives its journal files the
// mode of the database), and narrows the mode of a file that is already there.
bool prepareFile(const QString& path, QString& error)
{
    const QByteArray local = QFile::encodeName(path);
    // O_RDWR makes a file that exists but cannot be written fail here, with the reason taken from
    // errno.
    const int fd = ::open(local.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    ::fchmod(fd, 0600);
    ::close(fd);
    return true;
}

}  // namespace

HistoryStore::~HistoryStore()
{
    close();
}

bool HistoryStore::open(const QString& path, bool readOnly)
{
    close();
    m_lastError.clear();
    if (readOnly) {
        // Checked first because a read-only open cannot create the file; this gives a plain
        // message instead of SQLite's.
        if (!QFile::exists(path))
            return fail(QStringLiteral("open"), QStringLiteral("no history has been recorded in this folder"));
    } else if (QString error; !prepareFile(path, error)) {
        return fail(QStringLiteral("open"), error);
    }
    const QString name = nextConnectionName();
    {
        // The local handle is released, and reset on failure, before removeDatabase, so no copy of
        // the connection is alive when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000")
                                      : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            const QString error = db.lastError().text();
            db = {};
            QSqlDatabase::removeDatabase(name);
            return fail(QStringLiteral("open"), error);
        }
    }
    m_connection = name;
    m_db = QSqlDatabase::database(name, false);
    // SQLite opens lazily, so this first read makes a file that is not a database fail now. On
    // failure the store closes and keeps the error.
    if (readOnly)
        return exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) || (close(), false);
    // WAL lets read-only reader connections run while the writer appends. The busy timeout set
    // above makes both sides wait up to 5000 ms for a lock.
    const bool ready = exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
                       exec(QStringLiteral("PRAGMA synchronous=NORMAL")) &&
                       exec(QStringLiteral("CREATE TABLE IF NOT EXISTS events ("
                                           "id INTEGER PRIMARY KEY AUTOINCREMENT, time INTEGER NOT NULL, "
                                           "mac TEXT NOT NULL, kind TEXT NOT NULL, summary TEXT NOT NULL, "
                                           "details TEXT NOT NULL, user TEXT NOT NULL)")) &&
                       exec(QStringLiteral("CREATE INDEX IF NOT EXISTS events_by_device ON events (mac, time)")) &&
                       exec(QStringLiteral("CREATE INDEX IF NOT EXISTS events_by_time ON events (time)"));
    if (!ready) {
        const QString error = m_lastError;
        close();
        m_lastError = error;
    }
    return ready;
}

void HistoryStore::close()
{
    if (m_connection.isEmpty())
        return;
    m_insert.reset();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
}

bool HistoryStore::exec(const QString& statement)
{
    QSqlQuery query(m_db);
    if (!query.exec(statement))
        return fail(statement, query.lastError().text());
    return true;
}

bool HistoryStore::fail(const QString& what, const QString& error)
{
    m_lastError = what + QStringLiteral(": ") + error;
    return false;
}

bool HistoryStore::append(const std::vector<HistoryEvent>& events)
{
    if (!isOpen())
        return fail(QStringLiteral("append"), QStringLiteral("not open"));
    if (events.empty())
        return true;
    QSqlDatabase& db = m_db;
    if (!db.transaction())
        return fail(QStringLiteral("begin"), db.lastError().text());
    if (!m_insert) {
        // Prepared once and reused by later appends on this connection. A failed prepare drops it,
        // so the next append tries again.
        m_insert.emplace(db);
        if (!m_insert->prepare(QStringLiteral(
                "INSERT INTO events (time, mac, kind, summary, details, user) VALUES (?, ?, ?, ?, ?, ?)"))) {
            const QString error = m_insert->lastError().text();
            m_insert.reset();
            db.rollback();
            return fail(QStringLiteral("prepare"), error);
        }
    }
    QSqlQuery& insert = *m_insert;
    for (const HistoryEvent& event : events) {
        insert.bindValue(0, QVariant::fromValue<qlonglong>(event.timeMs));
        insert.bindValue(1, QString::fromStdString(event.mac));
        insert.bindValue(2, QString::fromStdString(event.kind));
        insert.bindValue(3, QString::fromStdString(event.summary));
        insert.bindValue(4, QString::fromStdString(event.details));
        insert.bindValue(5, QString::fromStdString(event.user));
        if (!insert.exec()) {
            const QString error = insert.lastError().text();
            // Any failing insert rolls back the whole batch, so either every event of the call is
            // stored or none is.
            db.rollback();
            return fail(QStringLiteral("insert"), error);
        }
    }
    if (!db.commit()) {
        const QString error = db.lastError().text();
        db.rollback();
        return fail(QStringLiteral("commit"), error);
    }
    return true;
}

bool HistoryStore::prune(const HistoryRetention& retention, std::int64_t nowMs)
{
    // For example, maxAgeDays 365 puts the cutoff 365 × 86,400,000 = 31,536,000,000 ms before
    // nowMs.
    const std::int64_t cutoff = nowMs - std::int64_t(retention.maxAgeDays) * 24 * 3600 * 1000;
    // The second delete keeps the newest maxEvents ids: with MAX(id) 1,000,500 and maxEvents
    // 1,000,000, ids up to 500 go. Ids already deleted count toward the kept range, so fewer than
    // maxEvents rows may remain.
    return exec(QStringLiteral("DELETE FROM events WHERE time < %1").arg(cutoff)) &&
           exec(QStringLiteral("DELETE FROM events WHERE id <= (SELECT MAX(id) FROM events) - %1")
                    .arg(retention.maxEvents));
}

std::optional<std::vector<HistoryEvent>> HistoryStore::query(const HistoryFilter& filter)
{
    if (!isOpen()) {
        fail(QStringLiteral("query"), QStringLiteral("not open"));
        return std::nullopt;
    }
    // "time >= ?" is always present, so the since value is always placeholder 0; with sinceMs 0 it
    // lets through every event whose time is not negative.
    QString sql = QStringLiteral("SELECT id, time, mac, kind, summary, details, user FROM events WHERE time >= ?");
    if (!filter.mac.empty())
        sql += QStringLiteral(" AND mac = ?");
    if (!filter.kind.empty())
        sql += QStringLiteral(" AND kind = ?");
    // The id breaks ties between events recorded in the same millisecond, newest first.
    sql += QStringLiteral(" ORDER BY time DESC, id DESC");
    if (filter.limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(filter.limit);
    QSqlQuery query(m_db);
    // Forward-only: rows are read once and in order, so the driver need not cache them.
    query.setForwardOnly(true);
    query.prepare(sql);
    // Values are bound in the order their placeholders were appended: since, then mac, then kind
    // when present.
    int bound = 0;
    query.bindValue(bound++, QVariant::fromValue<qlonglong>(filter.sinceMs));
    if (!filter.mac.empty())
        query.bindValue(bound++, QString::fromStdString(filter.mac));
    if (!filter.kind.empty())
        query.bindValue(bound++, QString::fromStdString(filter.kind));
    if (!query.exec()) {
        fail(QStringLiteral("query"), query.lastError().text());
        return std::nullopt;
    }
    std::vector<HistoryEvent> events;
    while (query.next()) {
        HistoryEvent event;
        event.id = query.value(0).toLongLong();
        event.timeMs = query.value(1).toLongLong();
        event.mac = query.value(2).toString().toStdString();
        event.kind = query.value(3).toString().toStdString();
        event.summary = query.value(4).toString().toStdString();
        event.details = query.value(5).toString().toStdString();
        event.user = query.value(6).toString().toStdString();
        events.push_back(std::move(event));
    }
    return events;
}

std::optional<std::int64_t> HistoryStore::count()
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM events")) || !query.next()) {
        fail(QStringLiteral("count"), query.lastError().text());
        return std::nullopt;
    }
    return query.value(0).toLongLong();
}

}  // namespace quenda
