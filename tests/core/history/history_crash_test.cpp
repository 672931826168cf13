// A console killed (SIGKILL) while it writes a burst of events leaves a database that opens and
// holds every event it had committed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include <set>

#include "history/history_store.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

TEST(HistoryCrash, KillDuringABurstKeepsEveryCommittedEvent)
{
    test::TempDir dir;
    const QString path = QString::fromStdString(dir.file("history.sqlite"));
    QProcess writer;
    // The last count the writer reported as committed.
    long committed = 0;
    QEventLoop loop;
    QObject::connect(&writer, &QProcess::readyReadStandardOutput, &loop, [&] {
        // One readyRead may carry several lines or part of one, so only complete lines are taken.
        while (writer.canReadLine()) {
            const QByteArray line = writer.readLine().trimmed();
            if (line.startsWith("committed "))
                committed = line.mid(10).toLong();
        }
        // Killed while the next rounds are being written.
        if (committed >= 20'000)
            loop.quit();
    });
    // If the writer exits, or 60 s pass, the loop ends as well, and the Running check below then
    // fails the test.
    QObject::connect(&writer, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
    // The writer binary sits beside the test executable and receives the database path as its only
    // argument.
    writer.start(QCoreApplication::applicationDirPath() + "/history_burst_writer", {path});
    ASSERT_TRUE(writer.waitForStarted());
    loop.exec();
    ASSERT_EQ(writer.state(), QProcess::Running) << "the writer stopped early: " << writer.readAllStandardError().toStdString();
    ASSERT_GE(committed, 20'000);
    // On Unix QProcess::kill sends SIGKILL, so the writer gets no chance to close the database.
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished());
    EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);

    HistoryStore store;
    ASSERT_TRUE(store.open(path)) << store.lastError().toStdString();
    // Queried with a default-built filter; events of the interrupted round may also be present and
    // are not checked.
    const auto events = store.query({});
    ASSERT_TRUE(events) << store.lastError().toStdString();
    std::set<long> numbers;
    for (const HistoryEvent& event : *events)
        numbers.insert(std::stol(event.summary));
    for (long n = 0; n < committed; ++n)
        ASSERT_TRUE(numbers.contains(n)) << "event " << n << " of " << committed << " committed is missing";
    store.close();

    {
        // A separately named connection; the block destroys its database and query objects before
        // removeDatabase, as Qt expects when a connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "integrity");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery check(db);
        // SQLite answers integrity_check with a single row reading ok when it finds no damage.
        ASSERT_TRUE(check.exec("PRAGMA integrity_check") && check.next());
        EXPECT_EQ(check.value(0).toString(), "ok");
    }
    QSqlDatabase::removeDatabase("integrity");
}

}  // namespace
}  // namespace quenda
