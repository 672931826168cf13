// One broadcast probe answered by 700 virtual devices: how many the Probe session lists (all
// 700 must be, none lost) and the console's CPU time for the window. It sends a broadcast,
// so it refuses to run unless every network interface is loopback:
//   scripts/netns-run build/bench/bench_probe_fleet
// The same probe with the 700 devices spread over three interfaces (sites built by
// scripts/netns-sites, every address in 127.0.0.0/8) runs from its script:
//   bench/probe_sites.sh
#include <benchmark/benchmark.h>
#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QEventLoop>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

#include "common/prompter.h"
#include "discovery/probe_rows.h"
#include "discovery/probe_session.h"

namespace {

using quenda::bench::SilentPrompter;

constexpr int kFleetSize = 700;
constexpr int kWindowMs = 5000;

double processCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 + usage.ru_stime.tv_sec * 1000.0 +
           usage.ru_stime.tv_usec / 1000.0;
}

void probeOf700Devices(benchmark::State& state)
{
    double listedMin = kFleetSize;
    double cpuMs = 0;
    for (auto _ : state) {
        SilentPrompter prompter;
        quenda::ProbeSession session(prompter, {}, quenda::ProbeTimings{kWindowMs});
        QEventLoop loop;
        QObject::connect(&session, &quenda::ProbeSession::probingChanged, &loop, [&loop](bool probing) {
            if (!probing)
                loop.quit();
        });
        const double cpuBefore = processCpuMs();
        session.start();
        loop.exec();
        cpuMs += processCpuMs() - cpuBefore;
        listedMin = std::min(listedMin, static_cast<double>(session.rows().size()));
    }
    state.counters["devices_listed_min"] = listedMin;
    state.counters["console_cpu_ms_per_window"] = cpuMs / static_cast<double>(state.iterations());
    if (listedMin < kFleetSize)
        state.SkipWithError("devices were lost");
}
void BM_BroadcastProbeOf700Devices(benchmark::State& state)
{
    probeOf700Devices(state);
}
BENCHMARK(BM_BroadcastProbeOf700Devices)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The devices answer in three sites, each behind an interface of its own.
void BM_ProbeOf700DevicesOnThreeSites(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("QUENDA_NETNS_SITES")) {
        state.SkipWithError("the sites are built by bench/probe_sites.sh");
        return;
    }
    probeOf700Devices(state);
}
BENCHMARK(BM_ProbeOf700DevicesOnThreeSites)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Inside the namespaces of scripts/netns-sites every interface is loopback or a site's, and
// every address is in 127.0.0.0/8.
bool onlySiteInterfaces()
{
    if (qEnvironmentVariableIsEmpty("QUENDA_NETNS_SITES"))
        return false;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        if (!(interface.flags() & QNetworkInterface::IsLoopBack) && !interface.name().startsWith("qsite"))
            return false;
        for (const QNetworkAddressEntry& entry : interface.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && (entry.ip().toIPv4Address() >> 24) != 127)
                return false;
    }
    return true;
}

// Listing the answers of one probe, without the network: the time per answer must not grow
// with the number of devices already listed (the complexity reported should be O(N)).
void BM_ListingAnswersOfAFleet(benchmark::State& state)
{
    const auto answers = static_cast<int>(state.range(0));
    std::vector<quenda::DeviceRow> rows;
    rows.reserve(static_cast<size_t>(answers));
    for (int i = 0; i < answers; ++i) {
        quenda::ProbeAnswer answer;
        answer.mac = {0x02, 0, 0, static_cast<uint8_t>(i >> 16), static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)};
        answer.name = "d" + std::to_string(i);
        rows.push_back(quenda::probeListRow(answer, "127.0.0.2"));
    }
    for (auto _ : state) {
        quenda::ProbeListing listing;
        for (const quenda::DeviceRow& row : rows)
            listing.add(row, true);
        if (listing.size() != rows.size())
            state.SkipWithError("answers were lost");
    }
    state.SetComplexityN(answers);
}
BENCHMARK(BM_ListingAnswersOfAFleet)->RangeMultiplier(2)->Range(1250, 20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv)
{
    // The sites' fleets are started by bench/probe_sites.sh.
    if (!qEnvironmentVariableIsEmpty("QUENDA_NETNS_SITES")) {
        QCoreApplication application(argc, argv);
        if (!onlySiteInterfaces()) {
            std::fprintf(stderr, "%s: interfaces other than the sites' are here\n", argv[0]);
            return 2;
        }
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    return quenda::bench::runBenchmarks(argc, argv, kFleetSize);
}
