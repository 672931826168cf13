// A trap storm through the real receiver (`quenda traps`, fed by quenda-devsim inside the test's
// own network namespace): every trap the receiver takes is logged and accounted for in the
// history, the storm's traps beyond a few a second as counted bursts, and recording loses the
// receiver no trap.
#include <gtest/gtest.h>

#include <QProcess>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

#include "history/history_reader.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

constexpr int kPort = 16413;
constexpr int kTraps = 100'000;

TEST(HistoryTraps, EveryTrapOfAStormAt30kPerSecondIsAccountedFor)
{
    test::TempDir dir;
    dir.write("settings.txt", "Enable\r\ntavrin\r\n\r\n\r\n\r\n\r\nDisable\r\n4000\r\n1");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUENDA_TRAP_PORT", QString::number(kPort));
    QProcess receiver;
    receiver.setProcessEnvironment(environment);
    // Printed records go nowhere: only the logs and the history count.
    receiver.setStandardOutputFile(QProcess::nullDevice());
    receiver.start(test::programPath("quenda"), {"--dir", QString::fromStdString(dir.path()), "traps", "--count",
                                                 QString::number(kTraps), "--for", "120"});
    ASSERT_TRUE(receiver.waitForStarted(10000));
    QString err;
    receiver.setReadChannel(QProcess::StandardError);
    while (!err.contains("Listening")) {
        ASSERT_TRUE(receiver.waitForReadyRead(10000)) << err.toStdString();
        err += QString::fromUtf8(receiver.readAllStandardError());
    }

    const test::ProgramResult sent = test::runProgram(
        "quenda-devsim", {"--send-traps", QString("127.0.0.1:%1").arg(kPort), "--trap-community", "tavrin",
                          "--trap-sources", "1", "--trap-load", QString::number(kTraps), "--trap-rate", "30000"},
        {}, 60000);
    ASSERT_EQ(sent.status, 0) << sent.err.toStdString();
    ASSERT_TRUE(receiver.waitForFinished(120000));
    err += QString::fromUtf8(receiver.readAllStandardError());
    EXPECT_EQ(receiver.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.contains("Traps dropped: 0\n")) << err.toStdString();
    EXPECT_FALSE(err.contains("[History]")) << err.toStdString();

    QString error;
    const auto events = readHistory(QString::fromStdString(dir.path()), {"", 0, "trap", 0}, &error);
    ASSERT_TRUE(events) << error.toStdString();
    // A few events a second, not one per trap: the storm does not push the rest out of the history.
    EXPECT_LT(events->size(), size_t(kTraps / 20));
    std::int64_t accounted = 0;
    size_t bursts = 0;
    for (const HistoryEvent& event : *events) {
        const QJsonObject details = QJsonDocument::fromJson(QByteArray::fromStdString(event.details)).object();
        // An unknown sender: no device, the log of unknown senders as the reference.
        EXPECT_EQ(event.mac, "");
        EXPECT_TRUE(details.value("log").toString().startsWith("trap/others/")) << event.details;
        EXPECT_FALSE(event.summary.empty());
        if (details.contains("traps")) {
            ++bursts;
            accounted += details.value("traps").toInteger();
        } else {
            ++accounted;
        }
    }
    EXPECT_GT(bursts, 0u);
    EXPECT_EQ(accounted, kTraps);
}

}  // namespace
}  // namespace quenda
