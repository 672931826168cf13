// One sweep of a /22 (1024 addresses) in which 1000 virtual devices answer: how many the sweep
// lists (all of them must be), how long until the last one was listed, and how long the whole
// sweep takes with its window for late answers (goal: every device within 10 s). It sends
// only to 127.1.0.0/22 and refuses to run unless every network interface is loopback:
//   scripts/netns-run build/bench/bench_sweep_fleet
#include <benchmark/benchmark.h>
#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>

#include "discovery/address_range.h"
#include "discovery/sweep_session.h"

namespace {

using quenda::bench::SilentPrompter;

constexpr int kFleetSize = 1000;  // at 127.1.0.1 upward
constexpr const char* kRange = "127.1.0.0/22";

void BM_SweepOfA22With1000Devices(benchmark::State& state)
{
    const quenda::AddressRange range = *quenda::parseAddressRange(kRange).range;
    double foundMin = kFleetSize;
    double lastFoundMs = 0;
    double sweepMs = 0;
    for (auto _ : state) {
        SilentPrompter prompter;
        quenda::SweepSession session(prompter, {});
        QElapsedTimer clock;
        qint64 lastFound = 0;
        QObject::connect(&session, &quenda::SweepSession::rowAppended, &session,
                         [&](int) { lastFound = clock.elapsed(); });
        QEventLoop loop;
        QObject::connect(&session, &quenda::SweepSession::probingChanged, &loop, [&loop](bool probing) {
            if (!probing)
                loop.quit();
        });
        clock.start();
        session.start(range);
        loop.exec();
        sweepMs += static_cast<double>(clock.elapsed());
        lastFoundMs = std::max(lastFoundMs, static_cast<double>(lastFound));
        foundMin = std::min(foundMin, static_cast<double>(session.rows().size()));
    }
    state.counters["addresses"] = range.count();
    state.counters["devices_found_min"] = foundMin;
    state.counters["last_device_found_ms_max"] = lastFoundMs;
    state.counters["sweep_ms_mean"] = sweepMs / static_cast<double>(state.iterations());
    if (foundMin < kFleetSize)
        state.SkipWithError("devices were missed");
    else if (lastFoundMs > 10000)
        state.SkipWithError("the last device came after 10 s");
}
BENCHMARK(BM_SweepOfA22With1000Devices)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return quenda::bench::runBenchmarks(argc, argv, kFleetSize);
}
