// The receiver's work per trap without the socket: reading the datagram with the SNMP
// library, decoding it to its record, and both together with the log write.
#include <benchmark/benchmark.h>

#include <QByteArray>

#include <filesystem>
#include <string>

#include "traps/trap_datagram.h"
#include "traps/trap_log_writer.h"
#include "traps/trap_processor.h"
#include "traps/trap_record.h"

namespace {

// Every benchmark below reads these same bytes, built once at static initialization, so their
// timings measure the same work.
const QByteArray kVersion2Trap = QByteArray::fromHex(
    "306e020101040674617672696ea76102044f1c21750201000201003053300f06082b06010201010300430301e2403017060a2b0601060301"
    "0104010006092b06010603010105033016060c2b0601040182be1b010601020406506f72742033300f06072b06010388210140047f000009");

// Views the QByteArray's storage as bytes without copying; the span stays valid because
// kVersion2Trap lives for the whole program.
std::span<const uint8_t> datagram()
{
    return {reinterpret_cast<const uint8_t*>(kVersion2Trap.constData()), static_cast<size_t>(kVersion2Trap.size())};
}

// Only the reading step is timed; DoNotOptimize keeps each result so the call cannot be dropped.
void readDatagram(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(quenda::readTrapDatagram(datagram(), "127.0.0.1"));
}
BENCHMARK(readDatagram);

void decodeRecord(benchmark::State& state)
{
    // The trap is read once outside the loop so that only decodeTrap is timed; a zero-initialized
    // std::tm is passed as its second argument.
    const auto trap = quenda::readTrapDatagram(datagram(), "127.0.0.1");
    std::tm local{};
    for (auto _ : state)
        benchmark::DoNotOptimize(quenda::decodeTrap(trap->message, local));
}
BENCHMARK(decodeRecord);

void readDecodeAndLog(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quenda-bench-trap-log";
    {
        quenda::TrapLogWriter writer(folder.string(), {});
        // The callable returns one fixed MAC string for any argument, so every trap gets the same
        // answer at no lookup cost.
        quenda::TrapProcessor processor(writer, [](const std::string&) { return std::string("00:90:e8:00:00:01"); });
        // The time is taken once, so no clock call enters the loop and every handled trap is given
        // the same time.
        const std::time_t now = std::time(nullptr);
        for (auto _ : state) {
            const auto trap = quenda::readTrapDatagram(datagram(), "127.0.0.1");
            benchmark::DoNotOptimize(processor.handle(trap->message, now));
        }
        // Called once after the timed loop, so the flush is not part of the measured time; the
        // scope then ends before the folder is removed.
        writer.flush();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(readDecodeAndLog);

}  // namespace

BENCHMARK_MAIN();
