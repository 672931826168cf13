// Writing and reading back the device list with its credentials: "pwd.ini" saved through the
// credentials store, "Registration.txt" written (statuses looked up in the store) and read
// into a fresh console. Sizes grow in equal steps up to 700 devices and 5000 entries; the
// fitted complexity shows the time grows linearly with the size.
#include <benchmark/benchmark.h>
#include "bench_support.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_set>

#include "app/console.h"
#include "common/atomic_file.h"
#include "common/mac_text.h"
#include "inventory/credential_file.h"
#include "inventory/credential_store.h"
#include "inventory/device_list_format.h"

namespace {

using quenda::bench::SilentPrompter;

using namespace quenda;

// Packs i into the last four MAC bytes, so every non-negative int gives a distinct MAC, and device
// i gets the same MAC as credential entry i.
std::string macOf(int i)
{
    char text[18];
    std::snprintf(text, sizeof text, "00:10:%02x:%02x:%02x:%02x", (i >> 24) & 0xff, (i >> 16) & 0xff,
                  (i >> 8) & 0xff, i & 0xff);
    return text;
}

DeviceRow deviceRow(int i)
{
    DeviceRow row;
    // Nine fields with the address taken from i: for i = 260 it is 10.0.1.10. The last field is
    // the empty-id status.
    row.fields = {"device_" + std::to_string(i), "10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250),
                  macOf(i), "01", "3.4", "2", "4", "probe", std::string(kStatusEmptyId)};
    return row;
}

// Every device has credentials among the entries; the other entries belong to devices no
// longer in the list.
std::vector<CredentialEntry> credentialEntries(int entries)
{
    // Entry i uses macOf(i), so entries 0 to devices−1 match the devices by index; inventorySizes
    // always asks for more entries than devices (1250 against 175 at its first step).
    std::vector<CredentialEntry> result;
    for (int i = 0; i < entries; ++i)
        result.push_back({macForCredentials(macOf(i)), "admin user", "pass word " + std::to_string(i)});
    return result;
}

class BenchFolder final {
public:
    BenchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quenda-bench-XXXXXX").string();
        // mkdtemp fills in the XXXXXX inside pattern's own buffer; when it fails, m_path stays
        // empty.
        m_path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~BenchFolder()
    {
        // The error_code overload of remove_all keeps the destructor from throwing when removal
        // fails.
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

void BM_WriteAndReadBackInventoryFiles(benchmark::State& state)
{
    const int devices = static_cast<int>(state.range(0));
    const int entries = static_cast<int>(state.range(1));
    BenchFolder folder;
    SilentPrompter prompter;
    const WorkingDirectory directory(folder.path());
    // pwd.ini is written once, before the Console is made and before the loop, and the devices are
    // appended to that console only once, so every iteration starts from the same table.
    writeFileAtomically(directory.filePath("pwd.ini"), formatCredentialFile(credentialEntries(entries)).text);
    Console console(directory, prompter);
    for (int i = 0; i < devices; ++i)
        console.devices().appendRow(deviceRow(i));

    for (auto _ : state) {
        // Each iteration loads and saves the credentials, then writes the device list; the save
        // rewrites the very file that reread loads afterwards.
        CredentialStore store(directory.filePath("pwd.ini"), prompter);
        store.load();
        store.save();
        console.deviceList().writeDeviceList();

        // A fresh Console and a fresh CredentialStore read back what was just written; a count
        // that differs marks the run as errored, but the loop keeps going.
        Console reader(directory, prompter);
        reader.deviceList().readDeviceList();
        CredentialStore reread(directory.filePath("pwd.ini"), prompter);
        reread.load();
        if (reader.devices().count() != devices || reread.count() != entries)
            state.SkipWithError("the files did not read back whole");
        benchmark::DoNotOptimize(reader.devices().count());
    }
    // N is the sum of devices and entries, so the oN fit is made over that sum: step 2 gives 350 +
    // 2500 = 2850.
    state.SetComplexityN(devices + entries);
    state.counters["devices"] = devices;
    state.counters["entries"] = entries;
}

// The same work in memory only, without the file system's share of the time.
void BM_FormatAndParseInventoryTexts(benchmark::State& state)
{
    const int devices = static_cast<int>(state.range(0));
    const int entries = static_cast<int>(state.range(1));
    std::vector<DeviceRow> rows;
    for (int i = 0; i < devices; ++i)
        rows.push_back(deviceRow(i));
    const std::vector<CredentialEntry> credentials = credentialEntries(entries);

    for (auto _ : state) {
        const std::string pwd = formatCredentialFile(credentials).text;
        const CredentialFileContents store = parseCredentialFile(pwd);
        // The MACs parsed back from the credentials text are collected; the predicate passed to
        // formatDeviceList is true for a row whose MAC, put through macForCredentials, is among
        // them.
        std::unordered_set<std::string> stored;
        for (const CredentialEntry& entry : store.entries)
            stored.insert(entry.mac);
        const std::string list = formatDeviceList(
            rows, [&stored](const DeviceRow& row) { return stored.contains(macForCredentials(row.field(ColMac))); });
        const DeviceListContents reread = parseDeviceList(list);
        benchmark::DoNotOptimize(reread.rows.size());
    }
    state.SetComplexityN(devices + entries);
}

void inventorySizes(benchmark::internal::Benchmark* benchmark)
{
    // The four steps give (175, 1250), (350, 2500), (525, 3750) and (700, 5000); every division
    // comes out exact.
    for (int step = 1; step <= 4; ++step)
        benchmark->Args({700 * step / 4, 5000 * step / 4});
}

// Complexity(oN) fits the measured times against the N that each run set with SetComplexityN.
BENCHMARK(BM_WriteAndReadBackInventoryFiles)->Apply(inventorySizes)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatAndParseInventoryTexts)->Apply(inventorySizes)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
