// 700 virtual devices report to the locating server at once (the fleet's first burst): how
// many rows the table lists (all 700 must be, none lost) and how long until the last one is
// in. The device table holds all 700 at other addresses, so every report also corrects a row.
// It sends datagrams, so it refuses to run unless every network interface is loopback:
//   scripts/netns-run build/bench/bench_locate_burst
#include <benchmark/benchmark.h>
#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkInterface>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <filesystem>

#include "app/console.h"
#include "common/prompter.h"
#include "locator/locating_server.h"

namespace {

using quenda::bench::SilentPrompter;

constexpr int kFleetSize = 700;
constexpr quint16 kPort = 47600;
constexpr int kWaitMs = 10000;

// The generated fleet's MAC of device n (1-based): 02:51:00:00:HH:LL.
std::string generatedMac(int n)
{
    char text[18];
    std::snprintf(text, sizeof text, "02:51:00:00:%02x:%02x", n >> 8, n & 0xFF);
    return text;
}

void fillDeviceTable(quenda::DeviceTable& table)
{
    for (int n = 1; n <= kFleetSize; ++n) {
        quenda::DeviceRow row;
        row.setField(quenda::ColName, "sim-" + std::to_string(n));
        row.setField(quenda::ColIp, "10.9." + std::to_string(n >> 8) + "." + std::to_string(n & 0xFF));
        row.setField(quenda::ColMac, generatedMac(n));
        table.appendRow(row);
    }
}

void BM_BurstOf700Reports(benchmark::State& state)
{
    const QString devsimProgram = QCoreApplication::applicationDirPath() + "/../src/devsim/quenda-devsim";
    double listedMin = kFleetSize;
    double correctedMin = kFleetSize;
    double lastRowMs = 0;
    for (auto _ : state) {
        SilentPrompter prompter;
        quenda::Console console(quenda::WorkingDirectory(std::filesystem::temp_directory_path().string()), prompter);
        fillDeviceTable(console.devices());
        quenda::LocatingServer server(console.deviceList(), console.state().lowerPane, console.prompter());
        if (!server.start(kPort)) {
            state.SkipWithError("cannot listen");
            return;
        }
        QEventLoop loop;
        QObject::connect(&server.table(), &QAbstractItemModel::rowsInserted, &loop, [&] {
            if (server.table().count() == kFleetSize)
                loop.quit();
        });
        QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
        QProcess devsim;
        QElapsedTimer clock;
        clock.start();
        devsim.start(devsimProgram, {"--generate", QString::number(kFleetSize), "--locate",
                                     QString("127.0.0.1:%1").arg(kPort), "--locate-every", "3600", "--exit-after", "60"});
        loop.exec();
        const double elapsed = static_cast<double>(clock.elapsed());
        devsim.terminate();
        devsim.waitForFinished(5000);

        int corrected = 0;
        for (int row = 0; row < console.devices().count(); ++row)
            corrected += console.devices().field(row, quenda::ColIp).rfind("127.", 0) == 0 ? 1 : 0;
        listedMin = std::min(listedMin, static_cast<double>(server.table().count()));
        correctedMin = std::min(correctedMin, static_cast<double>(corrected));
        lastRowMs += elapsed;
        std::fprintf(stderr, "run: %d of %d rows listed, %d devices corrected, %.0f ms from fleet start\n",
                     server.table().count(), kFleetSize, corrected, elapsed);
    }
    state.counters["rows_listed_min"] = listedMin;
    state.counters["devices_corrected_min"] = correctedMin;
    state.counters["ms_start_to_last_row"] = lastRowMs / static_cast<double>(state.iterations());
    if (listedMin < kFleetSize)
        state.SkipWithError("reports were lost");
}
BENCHMARK(BM_BurstOf700Reports)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return quenda::bench::runBenchmarks(argc, argv);
}
