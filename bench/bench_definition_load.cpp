// Time from a definition file on disk to a filled configuration list: the largest shipped
// definition, and a synthetic file of 700 rows laid out from instanced classes.
#include <benchmark/benchmark.h>
#include "bench_support.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "config/configuration_list_model.h"
#include "config/parameter_model.h"

namespace {

using quenda::bench::SilentPrompter;

std::string largestShippedDefinition()
{
    std::string largest;
    std::uintmax_t largestSize = 0;
    for (const auto& file : std::filesystem::directory_iterator(QUENDA_DATA_DIR)) {
        if (file.path().extension() == ".dcf" && file.file_size() > largestSize) {
            largestSize = file.file_size();
            largest = file.path().string();
        }
    }
    return largest;
}

std::string entry(const std::string& id, const std::string& type, const std::string& path, int size)
{
    std::string text = id + "\t" + type + "\t" + path + "\tLabel_" + id + "\tR/W\t" + std::to_string(size) +
                       "\tsec\t2\t\n\t===== Defined Values =====  \n\t[0]\tDisabled \n\t[1]\tOnce \n";
    if (type == "FLAG")
        text += "\t===== Enumeration =====  size :\t 3\n\t[00]\tNone \n\t[01]\tOdd \n\t[02]\tEven \n";
    return text;
}

// 20 single rows, then a class of 34 rows in 20 instances: 700 rows.
std::string syntheticDefinition()
{
    std::string text = "\n<version>\n1.0\tSynthetic\t1.0\n<common>\n";
    // Class 0 spans indices 0 to 19 once (20 rows) and class 1 spans indices 20 to 53, which is 34
    // rows, in 20 instances, so 20 + 34 × 20 = 700 rows, the count the synthetic benchmark checks.
    text += "Class \t0 \tinstance = 1 \tstart = 0 \tend = 19\n";
    text += "Class \t1 \tinstance = 20 \tstart = 20 \tend = 53\n";
    // Classes 2 to 9 are declared with no instances and an end below their start.
    for (int i = 2; i < 10; ++i)
        text += "Class \t" + std::to_string(i) + " \tinstance = 0 \tstart = 0 \tend = -1\n";
    text += "<parameters>\n";
    for (int i = 1; i <= 20; ++i)
        text += entry("1.0." + std::to_string(i), "int", "System", 2);
    // Every third row of the class (i = 3, 6, …, 33, eleven rows) is a FLAG and gets the
    // enumeration block.
    for (int i = 1; i <= 34; ++i)
        text += entry("5.0." + std::to_string(i), i % 3 == 0 ? "FLAG" : "unsigned_long", "Serial_Port/[inst]/Line", 4);
    return text + "<END>\n";
}

std::string syntheticFile()
{
    // The file name is fixed and the file is truncated, so a previous run's content is
    // overwritten; the stream is a temporary that closes, and so flushes, at the end of the
    // statement, before the path is returned.
    const auto path = std::filesystem::temp_directory_path() / "quenda-bench-synthetic_1.0.dcf";
    std::ofstream(path, std::ios::trunc) << syntheticDefinition();
    return path.string();
}

void loadIntoList(benchmark::State& state, const std::string& path, int expectedRows)
{
    // The prompter, model and list are made once, outside the timed loop; each iteration clears
    // the list's rows first, so rows do not pile up from earlier iterations.
    SilentPrompter prompter;
    quenda::ParameterModel model(prompter);
    quenda::ConfigurationListModel list(model);
    for (auto _ : state) {
        list.clearRows();
        // Any load result other than Loaded ends the benchmark at once, with the path in the
        // error.
        if (model.load(path, {90, 1, 3}) != quenda::DefinitionLoad::Loaded) {
            state.SkipWithError(("cannot load " + path).c_str());
            return;
        }
        model.setClassFilterIndex(0);
        list.showLoadedRows();
        benchmark::DoNotOptimize(list.rowCount());
    }
    // An expectedRows of 0 turns the check off, as for the shipped file, whose row count is not
    // fixed here.
    if (expectedRows > 0 && list.rowCount() != expectedRows)
        state.SkipWithError("unexpected row count");
    state.counters["rows"] = list.rowCount();
}

void BM_LargestShippedDefinition(benchmark::State& state)
{
    loadIntoList(state, largestShippedDefinition(), 0);
}
BENCHMARK(BM_LargestShippedDefinition)->Unit(benchmark::kMicrosecond);

void BM_SyntheticSevenHundredRows(benchmark::State& state)
{
    const std::string path = syntheticFile();
    loadIntoList(state, path, 700);
    // The temporary file is removed once the run is over.
    std::filesystem::remove(path);
}
BENCHMARK(BM_SyntheticSevenHundredRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
