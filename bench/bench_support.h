#pragma once

// What the benchmarks share: a prompter that answers nothing, the check that keeps the ones
// that send datagrams inside a network namespace that has only loopback interfaces, and the
// main function of those that run against a generated virtual fleet.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QNetworkInterface>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <string>

#include "common/prompter.h"

namespace quenda::bench {

// Counts the messages it is shown; answers every question with the given answer.
class SilentPrompter final : public Prompter {
public:
    explicit SilentPrompter(Answer answer = Answer::Cancel) : m_answer(answer) {}
    void showMessage(const std::string&, const std::string&, MessageIcon) override { ++messages; }
    Answer ask(QuestionId, const std::string&, const std::string&, QuestionButtons, MessageIcon) override
    {
        return m_answer;
    }
    std::optional<Credentials> askCredentials(const CredentialPrompt&) override { return std::nullopt; }
    int messages = 0;

private:
    Answer m_answer;
};

inline bool onlyLoopbackInterfaces()
{
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces())
        if (!(interface.flags() & QNetworkInterface::IsLoopBack))
            return false;
    return true;
}

// Runs the registered benchmarks inside a loopback-only namespace; with fleetSize above 0,
// against a fleet of that many generated virtual devices (extra arguments go to the fleet),
// started first and ended after.
inline int runBenchmarks(int argc, char** argv, int fleetSize = 0, const QStringList& fleetArguments = {})
{
    QCoreApplication application(argc, argv);
    if (!onlyLoopbackInterfaces()) {
        std::fprintf(stderr, "%s sends datagrams: run it inside scripts/netns-run\n", argv[0]);
        return 2;
    }
    QProcess devsim;
    if (fleetSize > 0) {
        const QString program = QCoreApplication::applicationDirPath() + "/../src/devsim/quenda-devsim";
        devsim.start(program,
                     QStringList{"--generate", QString::number(fleetSize)} + fleetArguments + QStringList{"--exit-after", "300"});
        if (!devsim.waitForStarted(5000) || !devsim.waitForReadyRead(10000)) {
            std::fprintf(stderr, "cannot start %s\n", qPrintable(program));
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (fleetSize > 0) {
        devsim.terminate();
        devsim.waitForFinished(5000);
    }
    return 0;
}

}  // namespace quenda::bench
