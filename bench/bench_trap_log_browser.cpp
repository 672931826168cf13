// A 50 MB daily trap log in the SNMP Trap dialog: reading its bytes (the yardstick), loading
// it into the dialog's view, and a search that runs through all of it and finds nothing.
#include <benchmark/benchmark.h>
#include "bench_support.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/prompter.h"
#include "traps/gui/trap_log_view.h"
#include "traps/trap_log_browser.h"

namespace {

using quenda::bench::SilentPrompter;

// kDay and the file name 20261212.txt used below stand for the same day and are changed together.
constexpr quenda::LogDate kDay{2026, 12, 12};
// One folder under the system temp directory is shared by all benchmarks and removed at the end of
// main.
const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "quenda-bench-trap-log-browser";

void writeLog()
{
    std::filesystem::create_directories(kFolder / "trap");
    std::ofstream out(kFolder / "trap" / "20261212.txt", std::ios::binary);
    size_t written = 0;
    // The size check runs before each record, so the file ends at 52428800 bytes or up to one
    // record beyond that.
    for (int i = 0; written < 50u * 1024 * 1024; ++i) {
        const std::string record = " \r\n[ Trap-V2 ]\r\nIP : 127.0.0." + std::to_string(10 + i % 20) +
                                   "\r\nSysUpTime : 0:20:34.56\r\nTrapOID : Port Event Alarm Notification\r\n"
                                   "Port : 1\r\nPort Title : Port 1\r\nPort Alarm Description : DCD changed\r\n"
                                   "Time : Sat Dec 12 20:15:07 2026 \r\n";
        out << record;
        written += record.size();
    }
}

void readBytes(benchmark::State& state)
{
    for (auto _ : state) {
        // The file is opened in each iteration, so the cost of opening it is part of the
        // yardstick.
        std::ifstream in(kFolder / "trap" / "20261212.txt", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        benchmark::DoNotOptimize(bytes.str().size());
    }
}
BENCHMARK(readBytes)->Unit(benchmark::kMillisecond);

// The plainest read: the file's size, then one read into a string of that size.
void readBytesAtOnce(benchmark::State& state)
{
    const std::filesystem::path path = kFolder / "trap" / "20261212.txt";
    for (auto _ : state) {
        // The string is sized from file_size before the single fread fills it in place.
        std::string bytes(std::filesystem::file_size(path), '\0');
        std::FILE* file = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
}
BENCHMARK(readBytesAtOnce)->Unit(benchmark::kMillisecond);

void loadIntoTheView(benchmark::State& state)
{
    SilentPrompter prompter(quenda::Answer::No);
    // One view is reused across iterations; each setText replaces its text, and the fixed size
    // keeps the layout the same every time.
    quenda::TrapLogView view;
    view.resize(600, 400);
    for (auto _ : state) {
        // A new browser in each iteration makes every load read the file again instead of reusing
        // what an earlier one loaded.
        quenda::TrapLogBrowser browser(kFolder.string(), prompter);
        browser.load({quenda::TrapLogChoice::Kind::AllDevices, {}}, kDay);
        view.setText(browser.text());
        // Reading lineCount after setText makes the timing include the work the view does to count
        // the lines of the loaded text.
        benchmark::DoNotOptimize(view.lineCount());
    }
}
BENCHMARK(loadIntoTheView)->Unit(benchmark::kMillisecond);

void searchThatFindsNothing(benchmark::State& state)
{
    SilentPrompter prompter(quenda::Answer::No);
    // The browser loads once outside the loop, so only the search is timed.
    quenda::TrapLogBrowser browser(kFolder.string(), prompter);
    browser.load({quenda::TrapLogChoice::Kind::AllDevices, {}}, kDay);
    for (auto _ : state)
        benchmark::DoNotOptimize(browser.search("Link Down"));
}
BENCHMARK(searchThatFindsNothing)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets QApplication and widgets be created without a display; it must
    // be set before QApplication is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The log is written once, before any benchmark runs, and all of them read it.
    writeLog();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The folder is removed after every benchmark has finished; main returns 0 whatever the
    // results.
    std::filesystem::remove_all(kFolder);
    return 0;
}
