// The device history at its bound: opening one device's history (a new read-only connection and
// the query the pane, `quenda history DEVICE` and the service run) in a database of 1 000 000
// events of 1000 devices; and what recording costs the thread that hands events over (a trap
// record's text copied into an event and queued, as the receiver's decoding thread does),
// measured per event while the writer thread formats and writes them; and what deciding costs
// for a storm's trap that is only counted into its sender's burst.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>

#include "history/history_recorder.h"
#include "history/history_store.h"
#include "history/trap_history.h"

namespace {

using namespace quenda;

constexpr int kEvents = 1'000'000;
constexpr int kDevices = 1000;

std::string macOf(int i)
{
    char text[18];
    std::snprintf(text, sizeof text, "00:90:e8:%02x:%02x:%02x", (i >> 16) & 0xff, (i >> 8) & 0xff, i & 0xff);
    return text;
}

// A database of kEvents events spread over kDevices devices and the last 300 days, made once.
const QString& millionEventDatabase()
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath("history.sqlite");
    static bool made = false;
    if (!made) {
        made = true;
        HistoryStore store;
        if (!store.open(path))
            std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
        const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
        const std::int64_t step = 300LL * 24 * 3600 * 1000 / kEvents;
        std::vector<HistoryEvent> batch;
        for (int i = 0; i < kEvents; ++i) {
            HistoryEvent event;
            event.timeMs = now - std::int64_t(kEvents - i) * step;
            event.mac = macOf(i % kDevices);
            event.kind = i % 10 == 0 ? "set" : "trap";
            event.summary = "Trap : Port Event Alarm Notification; Port : 3; Port Alarm Description : DCD lost";
            event.details = R"({"log":"trap/00-90-e8-00-00-01/20261213.txt","time":"Time : Sun Dec 13 12:00:00 2026 "})";
            event.user = "operator";
            batch.push_back(std::move(event));
            if (batch.size() == 50'000) {
                store.append(batch);
                batch.clear();
            }
        }
        store.append(batch);
    }
    return path;
}

void BM_OpenDeviceHistoryAmongAMillion(benchmark::State& state)
{
    const QString& path = millionEventDatabase();
    int device = 0;
    size_t rows = 0;
    for (auto _ : state) {
        HistoryStore store;
        store.open(path, true);
        HistoryFilter filter;
        filter.mac = macOf(device++ % kDevices);
        const auto events = store.query(filter);
        rows = events ? events->size() : 0;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["events shown"] = double(rows);
}
BENCHMARK(BM_OpenDeviceHistoryAmongAMillion)->Unit(benchmark::kMillisecond);

void BM_RecordTrapEvent(benchmark::State& state)
{
    QTemporaryDir dir;
    HistoryRecorder recorder(dir.filePath("history.sqlite"));
    TrapRecord record;
    record.lines = {"IP : 127.0.0.1", "SysUpTime : 0:20:34.56", "TrapOID : Port Event Alarm Notification", "Port : 3",
                    "Port Title : Rack 3", "Port Alarm Description : DCD lost", "Time : Sun Dec 13 12:00:00 2026 "};
    for (const std::string& line : record.lines)
        record.text += line + "\r\n";
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    const std::optional<std::string> sender = std::string("00:90:e8:00:00:01");
    // As the receiver's decoding thread does: the events of a burst, handed over together.
    const int burst = int(state.range(0));
    std::vector<HistoryEvent> events;
    for (auto _ : state) {
        for (int i = 0; i < burst; ++i)
            events.push_back(trapTextEvent(sender, record.text, now));
        recorder.recordAll(std::exchange(events, {}));
    }
    state.SetItemsProcessed(state.iterations() * burst);
    recorder.flush();
}
BENCHMARK(BM_RecordTrapEvent)->Arg(1)->Arg(64)->Arg(1024);

// A storm from state.range(0) senders at 30 000 traps a second: nearly every trap is counted.
void BM_CountStormTrap(benchmark::State& state)
{
    std::vector<std::string> senders;
    for (int i = 0; i < state.range(0); ++i)
        senders.push_back("127.0.1." + std::to_string(i));
    TrapBurstCounter counter;
    std::int64_t timeMs = QDateTime::currentMSecsSinceEpoch();
    std::size_t trap = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(counter.admit(senders[trap % senders.size()], timeMs + std::int64_t(trap / 30)));
        if (++trap % 30'000 == 0)
            benchmark::DoNotOptimize(counter.takeEnded(timeMs + std::int64_t(trap / 30)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CountStormTrap)->Arg(1)->Arg(200);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
