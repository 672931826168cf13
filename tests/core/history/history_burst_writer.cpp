// Records events into the history database given as argument as fast as it can, in rounds of
// 500; after each round is written it prints "committed N" (N: events written so far). The
// crash test kills it in the middle of a round.
#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>
#include <string>

#include "history/history_recorder.h"

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 2;
    quenda::HistoryRecorder recorder(QString::fromLocal8Bit(argv[1]));
    for (long next = 0;;) {
        for (int i = 0; i < 500; ++i, ++next)
            recorder.record("00:90:e8:00:00:01", quenda::history_kind::kTrap, std::to_string(next),
                            "{\"burst\":true}");
        recorder.flush();
        if (recorder.failed())
            return 1;
        std::printf("committed %ld\n", next);
        std::fflush(stdout);
    }
}
