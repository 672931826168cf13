// A trap storm through the real receiver (`quenda traps`, fed by quenda-devsim inside the test's
// own network namespace): every trap the receiver takes is logged and recorded in the history,
// and recording loses the receiver no trap.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "history/history_reader.h"
#include "support/program_runner.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

constexpr int kPort = 16413;
constexpr int kTraps = 100'000;

TEST(HistoryTraps, EveryTrapOfAStormAt30kPerSecondIsRecorded)
{
    test::TempDir dir;
    dir.write("settings.txt", "Enable\r\ntavrin\r\n\r\n\r\n\r\n\r\nDisable\r\n4000\r\n1");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUENDA_TRAP_PORT", QString::number(kPort));
    QProcess receiver;
    receiver.setProcessEnvironment(environment);
    receiver.start(test::programPath("quenda"), {"--dir", QString::fromStdString(dir.path()), "traps", "--count",
                                                 QString::number(kTraps), "--for", "120"});
    ASSERT_TRUE(receiver.waitForStarted(10000));
    QString err;
    receiver.setReadChannel(QProcess::StandardError);
    while (!err.contains("Listening")) {
        ASSERT_TRUE(receiver.waitForReadyRead(10000)) << err.toStdString();
        err += QString::fromUtf8(receiver.readAllStandardError());
    }
    // Printed records go nowhere: only the logs and the history count.
    receiver.setStandardOutputFile(QProcess::nullDevice());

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
    ASSERT_EQ(events->size(), size_t(kTraps));
    // An unknown sender: no device, the log of unknown senders as the reference.
    EXPECT_EQ(events->front().mac, "");
    EXPECT_TRUE(events->front().details.find("\"log\":\"trap/others/") != std::string::npos) << events->front().details;
    EXPECT_FALSE(events->front().summary.empty());
}

}  // namespace
}  // namespace quenda
