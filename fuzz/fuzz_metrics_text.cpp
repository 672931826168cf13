// Device names, addresses and trap types reach the metrics page as label values: whatever
// their bytes, each sample stays one line and its label values read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "service/metrics_text.h"

namespace {

using quenda::fuzz::check;

// Reads the quoted label values of a sample line, undoing the exposition format's escapes.
std::vector<std::string> labelValues(std::string_view line)
{
    std::vector<std::string> values;
    size_t at = line.find('{');
    check(at != std::string_view::npos);
    while (at < line.size() && line[at] != '}') {
        const size_t open = line.find("=\"", at);
        check(open != std::string_view::npos);
        std::string value;
        size_t i = open + 2;
        for (; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\') {
                check(i + 1 < line.size());
                const char next = line[++i];
                check(next == '\\' || next == '"' || next == 'n');
                value += next == 'n' ? '\n' : next;
            } else {
                value += line[i];
            }
        }
        check(i < line.size());
        values.push_back(value);
        at = i + 1;
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Three values separated by NUL bytes (missing ones are empty).
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> values(3);
    size_t field = 0;
    for (const char c : input) {
        if (c == '\0' && field + 1 < values.size())
            ++field;
        else
            values[field] += c;
    }
    quenda::MetricsText text;
    text.family("quenda_fuzz_total", quenda::MetricType::Counter, values[2]);
    const quenda::MetricLabel labels[] = {{"name", values[0]}, {"type", values[1]}};
    text.sample("quenda_fuzz_total", labels, 1);
    const std::string& page = text.text();
    // HELP, TYPE and the sample: three lines whatever the values hold.
    size_t lines = 0;
    for (const char c : page)
        lines += c == '\n' ? 1 : 0;
    check(lines == 3 && page.back() == '\n');
    const size_t sampleStart = page.find("\nquenda_fuzz_total{") + 1;
    check(sampleStart != 0);
    const std::string_view sample(page.data() + sampleStart, page.size() - sampleStart - 1);
    const std::vector<std::string> read = labelValues(sample);
    check(read.size() == 2 && read[0] == values[0] && read[1] == values[1]);
    check(sample.ends_with("} 1"));
    return 0;
}
