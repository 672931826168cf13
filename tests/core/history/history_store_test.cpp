// The history database: what is written comes back filtered and newest first, survives a new
// connection, is bounded by the retention, and a database that cannot be written is reported
// once while recording carries on without it.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <atomic>
#include <mutex>
#include <sys/stat.h>

#include "history/history_store.h"
#include "history/history_writer.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

// One day in milliseconds (24 × 3600 × 1000 = 86 400 000), the unit of HistoryEvent::timeMs; the
// retention cases place events whole days before a fixed "now" with it.
constexpr std::int64_t kDay = 24LL * 3600 * 1000;

// Details are always "{}" and user always "tester", so only time, device, kind and summary vary.
// The summary (default "s") is the label the tests compare.
HistoryEvent event(std::int64_t timeMs, std::string mac, std::string_view kind, std::string summary = "s")
{
    HistoryEvent e;
    e.timeMs = timeMs;
    e.mac = std::move(mac);
    e.kind = std::string(kind);
    e.summary = std::move(summary);
    e.details = "{}";
    e.user = "tester";
    return e;
}

// Keeps the result order, so one EXPECT_EQ checks both which events came back and that they are
// newest first.
std::vector<std::string> summaries(const std::vector<HistoryEvent>& events)
{
    std::vector<std::string> texts;
    for (const HistoryEvent& e : events)
        texts.push_back(e.summary);
    return texts;
}

// Each test gets its own temporary folder. RetentionRemovesTheOldestFirst reuses one path across
// its cases, so it removes the files itself.
class HistoryStoreTest : public ::testing::Test {
protected:
    QString path() const { return QString::fromStdString(dir.file("history.sqlite")); }

    test::TempDir dir;
};

// Two events share time 3000. The expected orders put "a3" before "a2", so among equal times the
// one appended later comes first.
TEST_F(HistoryStoreTest, FiltersByDeviceKindAndTimeNewestFirst)
{
    const std::string a = "00:90:e8:00:00:01";
    const std::string b = "00:90:e8:00:00:02";
    {
        HistoryStore store;
        ASSERT_TRUE(store.open(path())) << store.lastError().toStdString();
        ASSERT_TRUE(store.append({event(1000, a, history_kind::kSet, "a1"), event(2000, b, history_kind::kSet, "b1"),
                                  event(3000, a, history_kind::kReboot, "a2"), event(3000, a, history_kind::kSet, "a3"),
                                  event(4000, b, history_kind::kTrap, "b2")}));
    }
    // A new connection (a console started again) reads what the first one wrote.
    HistoryStore store;
    // A fresh HistoryStore, opened after the first one went out of scope, so the cases below see
    // only what reached the file.
    ASSERT_TRUE(store.open(path(), true)) << store.lastError().toStdString();
    struct Case {
        const char* name;
        HistoryFilter filter;
        std::vector<std::string> expected;
    };
    // Filter fields are device, since (ms, inclusive), kind and limit; "" and 0 leave a field
    // unrestricted, as the default filter in "everything" shows.
    const Case cases[] = {
        {"everything", {}, {"b2", "a3", "a2", "b1", "a1"}},
        {"one device", {a, 0, "", 0}, {"a3", "a2", "a1"}},
        {"one kind", {"", 0, "set", 0}, {"a3", "b1", "a1"}},
        {"device and kind", {a, 0, "set", 0}, {"a3", "a1"}},
        {"since (inclusive)", {"", 3000, "", 0}, {"b2", "a3", "a2"}},
        {"limit keeps the newest", {"", 0, "", 2}, {"b2", "a3"}},
        {"unknown device", {"00:00:00:00:00:00", 0, "", 0}, {}},
    };
    for (const Case& c : cases) {
        const auto events = store.query(c.filter);
        ASSERT_TRUE(events) << c.name << ": " << store.lastError().toStdString();
        EXPECT_EQ(summaries(*events), c.expected) << c.name;
    }
    // The last result is the oldest event (a1 at time 1000). Its fields are checked one by one to
    // show that user, MAC and time round-trip, not only the summary.
    const auto all = store.query({});
    ASSERT_TRUE(all && !all->empty());
    EXPECT_EQ(all->back().user, "tester");
    EXPECT_EQ(all->back().mac, a);
    EXPECT_EQ(all->back().timeMs, 1000);
}

TEST_F(HistoryStoreTest, RetentionRemovesTheOldestFirst)
{
    // now is 1000 days, so the oldest event (now − 400 days) still has a positive time.
    const std::int64_t now = 1000 * kDay;
    struct Case {
        const char* name;
        HistoryRetention retention;
        std::vector<std::string> kept;
    };
    // Retention is {age in days, count}. With age 30 the cutoff is now − 30 days: "400 days" and
    // "31 days" go, while "29 days b" at now − 29 days stays. Count 2 keeps the two newest. "both"
    // first keeps three by age, then one by count.
    const Case cases[] = {
        {"age", {30, 1000}, {"today", "29 days", "29 days b"}},
        {"count", {3650, 2}, {"today", "29 days"}},
        {"both", {30, 1}, {"today"}},
        {"nothing to remove", {3650, 1000}, {"today", "29 days", "29 days b", "31 days", "400 days"}},
    };
    for (const Case& c : cases) {
        // Every case starts from an empty database. The SQLite -wal and -shm files left by the
        // previous case are removed after close(), so a new database never meets an old journal.
        QFile::remove(path());
        HistoryStore store;
        ASSERT_TRUE(store.open(path()));
        // Appended in time order, as a console records them.
        ASSERT_TRUE(store.append({event(now - 400 * kDay, "m", "set", "400 days"),
                                  event(now - 31 * kDay, "m", "set", "31 days"),
                                  event(now - 29 * kDay, "m", "set", "29 days b"),
                                  event(now - 29 * kDay + 1, "m", "set", "29 days"), event(now, "m", "set", "today")}));
        // prune takes "now" explicitly, so the cutoff is computed from the fixed 1000-day clock
        // and not the real time.
        ASSERT_TRUE(store.prune(c.retention, now)) << store.lastError().toStdString();
        EXPECT_EQ(summaries(*store.query({})), c.kept) << c.name;
        store.close();
        QFile::remove(path() + "-wal");
        QFile::remove(path() + "-shm");
    }
}

TEST_F(HistoryStoreTest, DatabaseIsReadableByItsOwnerOnly)
{
    HistoryStore store;
    ASSERT_TRUE(store.open(path()));
    ASSERT_TRUE(store.append({event(1, "m", "set")}));
    // The test requires a -wal file to exist after the append. Both it and the database must carry
    // exactly the permission bits 0600.
    for (const QString& file : {path(), path() + "-wal"}) {
        struct stat status{};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0) << file.toStdString();
        // Masking with 0777 drops the file-type bits and keeps only the read, write and execute
        // bits for owner, group and others.
        EXPECT_EQ(status.st_mode & 0777, 0600u) << file.toStdString();
    }
}

TEST_F(HistoryStoreTest, FileThatIsNoDatabaseIsRefusedWithItsReason)
{
    // 8192 bytes of 'x' fill the place where SQLite expects its database header.
    dir.write("history.sqlite", std::string(8192, 'x'));
    HistoryStore store;
    EXPECT_FALSE(store.open(path()));
    EXPECT_FALSE(store.lastError().isEmpty());
    EXPECT_FALSE(store.isOpen());
    // The file is left as it is: the history never destroys what it cannot read.
    EXPECT_EQ(dir.read("history.sqlite"), std::string(8192, 'x'));
}

TEST_F(HistoryStoreTest, WriterBatchesEventsAndEveryFlushedOneIsStored)
{
    // Stays 0 only if none of the 10001 writes is reported as a failure.
    std::atomic<int> reports = 0;
    // Recent times: the writer applies the default retention as it starts and after bursts.
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    {
        HistoryWriter writer(path(), {}, [&](const QString&) { ++reports; });
        // 5000 single adds and then one addAll of 5000. Times now+i keep every event inside the
        // default retention, so none is pruned.
        for (int i = 0; i < 5000; ++i)
            writer.add(event(now + i, "00:90:e8:00:00:01", history_kind::kTrap, std::to_string(i)));
        std::vector<HistoryEvent> burst;
        for (int i = 5000; i < 10000; ++i)
            burst.push_back(event(now + i, "00:90:e8:00:00:02", history_kind::kTrap, std::to_string(i)));
        writer.addAll(std::move(burst));
        // After flush a separate connection must see every queued event, so the count is exactly
        // 10000.
        writer.flush();
        HistoryStore reader;
        ASSERT_TRUE(reader.open(path(), true));
        EXPECT_EQ(reader.count(), 10000);
        // Added after the last flush. Only the writer's destruction at the closing brace can store
        // it.
        writer.add(event(now + 20000, "m", history_kind::kMemo, "after"));
    }
    // Destroying the writer writes what was still queued.
    HistoryStore reader;
    ASSERT_TRUE(reader.open(path(), true));
    EXPECT_EQ(reader.count(), 10001);
    // Limit 1 returns just the newest, "after" at now + 20000.
    const auto newest = reader.query({"", 0, "", 1});
    ASSERT_TRUE(newest && newest->size() == 1);
    EXPECT_EQ(newest->front().summary, "after");
    EXPECT_EQ(reports, 0);
}

TEST_F(HistoryStoreTest, UnwritableDatabaseIsReportedOnceAndRecordingCarriesOn)
{
    struct Case {
        const char* name;
        // Spoils the database at path; what it returns keeps it spoilt while the writer runs.
        std::function<std::shared_ptr<void>(const QString& path)> spoil;
    };
    // Each spoil leaves the path in a state the writer cannot write. Only "locked" needs a keeper;
    // the other two stay spoilt by themselves and return nullptr.
    const Case cases[] = {
        {"not a database", [](const QString& p) -> std::shared_ptr<void> {
             QFile file(p);
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(4096, 'x'));
             return nullptr;
         }},
        {"a folder in its place", [](const QString& p) -> std::shared_ptr<void> {
             // A folder at the database path, mode 0700.
             EXPECT_EQ(::mkdir(QFile::encodeName(p).constData(), 0700), 0);
             return nullptr;
         }},
        // Another program writing it for longer than the writer waits (5 s).
        {"locked", [](const QString& p) -> std::shared_ptr<void> {
             const QString name = QStringLiteral("locker");
             {
                 // Registered under a name so the connection outlives the QSqlDatabase handle,
                 // which is destroyed at the end of this block.
                 QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                 db.setDatabaseName(p);
                 EXPECT_TRUE(db.open());
                 QSqlQuery query(db);
                 // BEGIN EXCLUSIVE followed by a write keeps the write lock held, because the
                 // transaction stays open while the named connection lives on.
                 for (const char* statement : {"PRAGMA journal_mode=WAL", "CREATE TABLE other (x)", "BEGIN EXCLUSIVE",
                                               "INSERT INTO other VALUES (1)"})
                     EXPECT_TRUE(query.exec(QString::fromLatin1(statement))) << statement;
             }
             // An empty shared_ptr with a deleter still runs that deleter when the last copy goes.
             // It rolls back, closes and unregisters the locking connection.
             return std::shared_ptr<void>(nullptr, [name](void*) {
                 QSqlDatabase::database(name).rollback();
                 QSqlDatabase::database(name).close();
                 QSqlDatabase::removeDatabase(name);
             });
         }},
    };
    for (const Case& c : cases) {
        test::TempDir folder;
        const QString file = QString::fromStdString(folder.file("history.sqlite"));
        // keeper is declared before writer, so it is destroyed after the writer. The lock
        // therefore lasts until the writer has finished.
        const std::shared_ptr<void> keeper = c.spoil(file);
        std::mutex mutex;
        std::vector<QString> reports;
        HistoryWriter writer(file, {}, [&](const QString& text) {
            std::lock_guard lock(mutex);
            reports.push_back(text);
        });
        // Three rounds of add and flush fail again and again, yet exactly one report may arrive.
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 100; ++i)
                writer.add(event(i, "m", history_kind::kSet));
            writer.flush();
        }
        EXPECT_TRUE(writer.failed()) << c.name;
        std::lock_guard lock(mutex);
        ASSERT_EQ(reports.size(), 1u) << c.name;
        // The report has to name the database file.
        EXPECT_TRUE(reports.front().contains(file)) << reports.front().toStdString();
    }
}

}  // namespace
}  // namespace quenda
