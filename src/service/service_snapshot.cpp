/*
 * Renders a service snapshot as metrics text. Device gauges, per-port series, and counters for
 * traps, location reports, address changes, poll cycles and process start time are written through
 * MetricsText, each family declared with its type and help before its samples. Device series carry
 * mac, name, ip and model labels, and port series carry mac, name and port. Optional values (poll
 * duration, last seen, last cycle time) are left out when absent, so such a family can appear with
 * no samples.
 */
#include "service/service_snapshot.h"

#include <array>
#include <set>

#include "service/metrics_text.h"

namespace quenda {

namespace {

// Every device family uses these same four labels, so one device's series line up across families.
std::array<MetricLabel, 4> deviceLabels(const DeviceSnapshot& device)
{
    return {MetricLabel{"mac", device.mac}, MetricLabel{"name", device.name}, MetricLabel{"ip", device.ip},
            MetricLabel{"model", device.model}};
}

void writeDevices(MetricsText& text, const std::vector<DeviceSnapshot>& devices)
{
    text.family("quenda_device_up", MetricType::Gauge, "1 when the device answered its last poll, else 0.");
    for (const DeviceSnapshot& device : devices)
        text.sample("quenda_device_up", deviceLabels(device), device.up ? 1 : 0);
    text.family("quenda_device_poll_duration_seconds", MetricType::Gauge, "Time the last poll of the device took.");
    // A device with no measured poll gets no sample at all, rather than a misleading zero.
    for (const DeviceSnapshot& device : devices)
        if (device.pollSeconds)
            text.sample("quenda_device_poll_duration_seconds", deviceLabels(device), *device.pollSeconds);
    text.family("quenda_device_last_seen_timestamp_seconds", MetricType::Gauge,
                "Unix time of the device's last answer to a poll.");
    for (const DeviceSnapshot& device : devices)
        if (device.lastSeen)
            text.sample("quenda_device_last_seen_timestamp_seconds", deviceLabels(device), *device.lastSeen);
}

// A port's state is one series per state seen on any port, 1 for the port's own state, so
// that a change of state ends one series at 0 rather than leaving it stale.
void writePorts(MetricsText& text, const std::vector<DeviceSnapshot>& devices)
{
    // A std::set gives each state once and in sorted order, so every port writes the same list of
    // states in the same order.
    std::set<std::string> states;
    for (const DeviceSnapshot& device : devices)
        for (const PortSnapshot& port : device.ports)
            states.insert(port.state);
    // Visits each port of each device, turning the index into label text once per port.
    const auto eachPort = [&](auto&& write) {
        for (const DeviceSnapshot& device : devices)
            for (const PortSnapshot& port : device.ports) {
                const std::string index = std::to_string(port.index);
                write(device, port, index);
            }
    };
    text.family("quenda_port_state", MetricType::Gauge, "1 for the state the serial port is in, 0 for the others.");
    eachPort([&](const DeviceSnapshot& device, const PortSnapshot& port, const std::string& index) {
        // Example: states seen are {"busy", "idle"} and a port is idle, so it gets busy=0 and
        // idle=1; each port writes one series per state.
        for (const std::string& state : states) {
            const MetricLabel labels[] = {{"mac", device.mac}, {"name", device.name}, {"port", index},
                                          {"state", state}};
            text.sample("quenda_port_state", labels, state == port.state ? 1 : 0);
        }
    });
    text.family("quenda_port_received_bytes_total", MetricType::Counter,
                "Bytes the serial port received, as the device counts them.");
    eachPort([&](const DeviceSnapshot& device, const PortSnapshot& port, const std::string& index) {
        const MetricLabel labels[] = {{"mac", device.mac}, {"name", device.name}, {"port", index}};
        // The byte counters are cast to double because every sample value is written as a double.
        text.sample("quenda_port_received_bytes_total", labels, static_cast<double>(port.receivedBytes));
    });
    text.family("quenda_port_sent_bytes_total", MetricType::Counter,
                "Bytes the serial port sent, as the device counts them.");
    eachPort([&](const DeviceSnapshot& device, const PortSnapshot& port, const std::string& index) {
        const MetricLabel labels[] = {{"mac", device.mac}, {"name", device.name}, {"port", index}};
        text.sample("quenda_port_sent_bytes_total", labels, static_cast<double>(port.sentBytes));
    });
}

}  // namespace

std::string metricsPage(const ServiceSnapshot& snapshot)
{
    MetricsText text;
    writeDevices(text, snapshot.devices);
    writePorts(text, snapshot.devices);
    text.family("quenda_traps_total", MetricType::Counter, "Traps received, by sender and trap type.");
    // The trap samples follow the order of snapshot.traps, one series per sender and type pair.
    for (const TrapCount& trap : snapshot.traps) {
        const MetricLabel labels[] = {{"sender", trap.sender}, {"type", trap.type}};
        text.sample("quenda_traps_total", labels, static_cast<double>(trap.count));
    }
    text.family("quenda_traps_dropped_total", MetricType::Counter, "Traps refused, or dropped unread because a queue was full.");
    // This series has no labels and holds the combined refused and dropped count.
    text.sample("quenda_traps_dropped_total", static_cast<double>(snapshot.trapsDropped));
    text.family("quenda_location_reports_total", MetricType::Counter, "Location reports received.");
    text.sample("quenda_location_reports_total", static_cast<double>(snapshot.locationReports));
    text.family("quenda_device_address_changes_total", MetricType::Counter,
                "Device addresses corrected in the device list from location reports.");
    text.sample("quenda_device_address_changes_total", static_cast<double>(snapshot.addressChanges));
    text.family("quenda_poll_cycles_total", MetricType::Counter, "Poll cycles over the device list completed.");
    text.sample("quenda_poll_cycles_total", static_cast<double>(snapshot.pollCycles));
    text.family("quenda_poll_cycle_duration_seconds", MetricType::Gauge, "Time the last complete poll cycle took.");
    // Until a cycle completes, the family is written with its help text and no sample.
    if (snapshot.lastCycleSeconds)
        text.sample("quenda_poll_cycle_duration_seconds", *snapshot.lastCycleSeconds);
    text.family("process_start_time_seconds", MetricType::Gauge, "Start time of the process since the Unix epoch.");
    // The start time comes from the snapshot, in seconds since the Unix epoch.
    text.sample("process_start_time_seconds", snapshot.startTime);
    return text.text();
}

}  // namespace quenda
