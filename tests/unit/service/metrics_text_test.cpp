// The metrics page: escaping of label values and help texts, value forms, and the page of a
// snapshot line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "service/metrics_text.h"
#include "service/service_snapshot.h"

namespace quenda {
namespace {

// Only backslash, double quote and newline are escaped, each with a backslash. A tab passes
// through unchanged and an empty value stays empty.
TEST(MetricsText, EscapesLabelValues)
{
    struct Case {
        std::string value;
        std::string escaped;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"a\"b", "a\\\"b"},
        {"back\\slash", "back\\\\slash"},
        {"two\nlines", "two\\nlines"},
        {"\\\"\n", "\\\\\\\"\\n"},
        {"tab\tstays", "tab\tstays"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(escapeLabelValue(c.value), c.escaped) << c.value;
}

// Whole values print with no decimal point, even beyond 32 bits. Fractions print as 0.25 and -3.5,
// and infinities and NaN print as +Inf, -Inf and NaN.
TEST(MetricsText, FormatsValues)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {1, "1"},
        {12345678901234.0, "12345678901234"},
        {0.25, "0.25"},
        {-3.5, "-3.5"},
        {std::numeric_limits<double>::infinity(), "+Inf"},
        {-std::numeric_limits<double>::infinity(), "-Inf"},
        {std::nan(""), "NaN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatMetricValue(c.value), c.text) << c.value;
}

// Each family writes a HELP line, whose text escapes backslash and newline, and then a TYPE line.
// Samples follow with labels in the order given, values escaped as in escapeLabelValue and joined
// by commas.
TEST(MetricsText, WritesFamiliesAndSamples)
{
    MetricsText text;
    text.family("x_total", MetricType::Counter, "Help with \\ and\nbreak.");
    const MetricLabel labels[] = {{"a", "1"}, {"b", "q\""}};
    text.sample("x_total", labels, 2);
    text.family("y", MetricType::Gauge, "Y.");
    text.sample("y", 0.5);
    EXPECT_EQ(text.text(), "# HELP x_total Help with \\\\ and\\nbreak.\n"
                           "# TYPE x_total counter\n"
                           "x_total{a=\"1\",b=\"q\\\"\"} 2\n"
                           "# HELP y Y.\n"
                           "# TYPE y gauge\n"
                           "y 0.5\n");
}

// Splits the page at each newline and keeps the lines that begin with prefix. rfind with position
// 0 can only match at the start of the line.
std::vector<std::string> linesStartingWith(const std::string& page, const std::string& prefix)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < page.size()) {
        const size_t end = page.find('\n', start);
        const std::string line = page.substr(start, end - start);
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
        // A last line without a newline ends at npos, and moving start to the page size ends the
        // loop. A final newline therefore adds no empty extra line.
        start = end == std::string::npos ? page.size() : end + 1;
    }
    return lines;
}

TEST(MetricsPage, DevicesPortsAndCounters)
{
    ServiceSnapshot snapshot;
    // Three devices cover the cases: one answering with a duration and a last-seen time, one
    // polled but silent with only a duration, and one never polled with neither.
    DeviceSnapshot up{"00:90:E8:00:00:01", "hall \"A\"", "127.0.0.1", "52", true, 0.125, 1700000000.5,
                      {{1, "Listening", 10, 20}, {2, "Closed", 0, 7}}};
    DeviceSnapshot down{"00:90:E8:00:00:02", "yard", "127.0.0.2", "01", false, 0.5, std::nullopt, {}};
    DeviceSnapshot unpolled{"00:90:E8:00:00:03", "new", "127.0.0.3", "01", false, std::nullopt, std::nullopt, {}};
    snapshot.devices = {up, down, unpolled};
    snapshot.traps = {{"127.0.0.1", "Cold Start", 3}};
    snapshot.trapsDropped = 4;
    snapshot.locationReports = 5;
    snapshot.addressChanges = 1;
    snapshot.pollCycles = 6;
    snapshot.lastCycleSeconds = 1.5;
    snapshot.startTime = 1699999999;
    const std::string page = metricsPage(snapshot);

    // The model label comes from the product id and up is 1 or 0. The quotes in the name are
    // escaped.
    EXPECT_EQ(linesStartingWith(page, "quenda_device_up{"),
              (std::vector<std::string>{
                  R"(quenda_device_up{mac="00:90:E8:00:00:01",name="hall \"A\"",ip="127.0.0.1",model="52"} 1)",
                  R"(quenda_device_up{mac="00:90:E8:00:00:02",name="yard",ip="127.0.0.2",model="01"} 0)",
                  R"(quenda_device_up{mac="00:90:E8:00:00:03",name="new",ip="127.0.0.3",model="01"} 0)"}));
    // Only polled devices have a duration, only answering ones a time last seen.
    EXPECT_EQ(linesStartingWith(page, "quenda_device_poll_duration_seconds{").size(), 2u);
    EXPECT_EQ(linesStartingWith(page, "quenda_device_last_seen_timestamp_seconds{"),
              (std::vector<std::string>{R"(quenda_device_last_seen_timestamp_seconds{mac="00:90:E8:00:00:01",)"
                                        R"(name="hall \"A\"",ip="127.0.0.1",model="52"} 1700000000.5)"}));
    // Every port has a series for every state seen, 1 for its own.
    EXPECT_EQ(linesStartingWith(page, "quenda_port_state{"),
              (std::vector<std::string>{
                  R"(quenda_port_state{mac="00:90:E8:00:00:01",name="hall \"A\"",port="1",state="Closed"} 0)",
                  R"(quenda_port_state{mac="00:90:E8:00:00:01",name="hall \"A\"",port="1",state="Listening"} 1)",
                  R"(quenda_port_state{mac="00:90:E8:00:00:01",name="hall \"A\"",port="2",state="Closed"} 1)",
                  R"(quenda_port_state{mac="00:90:E8:00:00:01",name="hall \"A\"",port="2",state="Listening"} 0)"}));
    // Byte counters come straight from the port entries: 10 and 0 received, 20 and 7 sent.
    EXPECT_EQ(linesStartingWith(page, "quenda_port_received_bytes_total{"),
              (std::vector<std::string>{
                  R"(quenda_port_received_bytes_total{mac="00:90:E8:00:00:01",name="hall \"A\"",port="1"} 10)",
                  R"(quenda_port_received_bytes_total{mac="00:90:E8:00:00:01",name="hall \"A\"",port="2"} 0)"}));
    // Index 1 is port 2, so samples keep the order of the ports.
    EXPECT_EQ(linesStartingWith(page, "quenda_port_sent_bytes_total{")[1],
              R"(quenda_port_sent_bytes_total{mac="00:90:E8:00:00:01",name="hall \"A\"",port="2"} 7)");
    // Unlabelled families end their prefix with a space, so it matches only the full name and not
    // a longer name that starts the same way.
    const std::pair<const char*, const char*> singles[] = {
        {"quenda_traps_total{", R"(quenda_traps_total{sender="127.0.0.1",type="Cold Start"} 3)"},
        {"quenda_traps_dropped_total ", "quenda_traps_dropped_total 4"},
        {"quenda_location_reports_total ", "quenda_location_reports_total 5"},
        {"quenda_device_address_changes_total ", "quenda_device_address_changes_total 1"},
        {"quenda_poll_cycles_total ", "quenda_poll_cycles_total 6"},
        {"quenda_poll_cycle_duration_seconds ", "quenda_poll_cycle_duration_seconds 1.5"},
        {"process_start_time_seconds ", "process_start_time_seconds 1699999999"},
    };
    for (const auto& [prefix, line] : singles)
        EXPECT_EQ(linesStartingWith(page, prefix), std::vector<std::string>{line}) << prefix;
}

TEST(MetricsPage, EveryFamilyHasOneHelpAndTypeBeforeItsSamples)
{
    ServiceSnapshot snapshot;
    // Uses an answering device with a port, so the per-device and per-port families have samples
    // to place.
    snapshot.devices = {{"M", "n", "i", "m", true, 1.0, 2.0, {{1, "Open", 1, 1}}}};
    const std::string page = metricsPage(snapshot);
    const auto types = linesStartingWith(page, "# TYPE ");
    const auto helps = linesStartingWith(page, "# HELP ");
    // Each family's TYPE line is paired with a HELP line.
    EXPECT_EQ(types.size(), helps.size());
    std::vector<std::string> seen;
    for (const std::string& type : types) {
        // 7 is the length of "# TYPE ", and the name runs up to the next space.
        const std::string name = type.substr(7, type.find(' ', 7) - 7);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), name), 0) << name;
        seen.push_back(name);
        // No sample of the family comes before its TYPE line.
        const size_t typeAt = page.find(type);
        // Searching for a sample from the page start and from the TYPE line gives the same
        // position only if none comes earlier. The leading newline anchors the match to a line
        // start, and the two forms cover labelled and unlabelled samples.
        EXPECT_EQ(page.find("\n" + name + "{"), page.find("\n" + name + "{", typeAt)) << name;
        EXPECT_EQ(page.find("\n" + name + " "), page.find("\n" + name + " ", typeAt)) << name;
    }
}

}  // namespace
}  // namespace quenda
