// Runs a fuzz target without libFuzzer: every file named on the command line (or found in a
// folder named there), then a fixed number of generated inputs, so a normal build still
// exercises each parser and replays crash files.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void runFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv)
{
    size_t files = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_regular_file()) {
                    runFile(entry.path());
                    ++files;
                }
        } else if (std::filesystem::is_regular_file(path)) {
            runFile(path);
            ++files;
        }
    }
    std::mt19937 random(12345);
    std::vector<uint8_t> input;
    constexpr int kGenerated = 20000;
    for (int round = 0; round < kGenerated; ++round) {
        input.resize(random() % 700);
        for (uint8_t& byte : input)
            byte = static_cast<uint8_t>(random());
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("replayed %zu files and %d generated inputs\n", files, kGenerated);
    return 0;
}
