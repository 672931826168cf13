// A history on a disk that fills up: the failure is reported once, what was committed before
// stays readable and recording goes on without blocking. The disk is a small tmpfs mounted in a
// private mount namespace by the test's wiring (QUENDA_HISTORY_SMALL_DISK names it).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

#include "history/history_reader.h"
#include "history/history_store.h"
#include "history/history_writer.h"

namespace quenda {
namespace {

HistoryEvent bigEvent(long n)
{
    HistoryEvent e;
    e.timeMs = QDateTime::currentMSecsSinceEpoch();
    e.mac = "00:90:e8:00:00:01";
    e.kind = "trap";
    e.summary = std::to_string(n);
    e.details = "{\"pad\":\"" + std::string(1000, 'p') + "\"}";
    e.user = "tester";
    return e;
}

// Fills the file system of dir until a write fails with ENOSPC.
bool fillDisk(const QString& dir)
{
    const QByteArray name = QFile::encodeName(dir + "/filler");
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

TEST(HistoryFullDisk, ReportedOnceAndRecordingCarriesOn)
{
    const QString dir = qEnvironmentVariable("QUENDA_HISTORY_SMALL_DISK");
    if (dir.isEmpty())
        GTEST_SKIP() << "no small disk: mounting a tmpfs needs a private mount namespace (unshare -m), which "
                        "this host refused";
    const QString path = dir + "/history.sqlite";
    std::mutex mutex;
    std::vector<QString> reports;
    HistoryWriter writer(path, {}, [&](const QString& text) {
        std::lock_guard lock(mutex);
        reports.push_back(text);
    });
    for (long n = 0; n < 20; ++n)
        writer.add(bigEvent(n));
    writer.flush();
    ASSERT_FALSE(writer.failed());

    ASSERT_TRUE(fillDisk(dir));
    for (long round = 0; round < 10; ++round) {
        for (long n = 0; n < 500; ++n)
            writer.add(bigEvent(1000 + round * 500 + n));
        writer.flush();
    }
    EXPECT_TRUE(writer.failed());
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports.front().contains(path)) << reports.front().toStdString();
        EXPECT_TRUE(reports.front().contains("full", Qt::CaseInsensitive)) << reports.front().toStdString();
    }
    // Dropped from now on, without waiting.
    writer.add(bigEvent(99'999));
    writer.flush();

    // What was committed before the disk filled is still there.
    HistoryStore store;
    ASSERT_TRUE(store.open(path, true)) << store.lastError().toStdString();
    const auto events = store.query({"", 0, "", 0});
    ASSERT_TRUE(events);
    std::set<std::string> summaries;
    for (const HistoryEvent& event : *events)
        summaries.insert(event.summary);
    for (long n = 0; n < 20; ++n)
        EXPECT_TRUE(summaries.contains(std::to_string(n))) << n;
    EXPECT_FALSE(summaries.contains("99999"));
}

}  // namespace
}  // namespace quenda
