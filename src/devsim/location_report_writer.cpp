/*
 * Gathers what a device reports about itself from its parameter store, falling back to the fleet
 * line's values, and encodes those facts as a location report datagram made of typed,
 * length-prefixed records.
 */
#include "devsim/location_report_writer.h"

#include <charconv>
#include <cstdio>

#include "protocol/local_subnet.h"

namespace quenda::devsim {

namespace {

constexpr uint8_t kDeviceName = 1;
constexpr uint8_t kModelName = 2;
constexpr uint8_t kSerialNumber = 3;
constexpr uint8_t kMacAddress = 4;
constexpr uint8_t kIpAddress = 5;
constexpr uint8_t kPortList = 6;
// Each record's length is one byte, so a longer value is cut to its first 255 bytes.
constexpr size_t kMaxValue = 255;

void putRecord(std::vector<uint8_t>& out, uint8_t type, const std::vector<uint8_t>& value)
{
    const size_t length = std::min(value.size(), kMaxValue);
    out.push_back(type);
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), value.begin(), value.begin() + static_cast<std::ptrdiff_t>(length));
}

std::vector<uint8_t> bytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string storedText(const ParameterStore& store, std::string_view label, int instance = 0)
{
    if (!store.hasTable())
        return {};
    // instance picks among rows that share a label, as the per-port TCP port rows do. A missing
    // table or label gives an empty text.
    const auto row = store.table().findByLabel(label, instance);
    return row ? store.text(*row) : std::string();
}

}  // namespace

LocationFacts locationFactsOf(const VirtualDevice& device, const ParameterStore& store)
{
    LocationFacts facts;
    facts.mac = device.mac;
    facts.address = device.address;
    facts.name = device.name;
    char serial[24];
    // The fallback serial number comes from the last three MAC bytes: a MAC ending 0A:1B:2C gives
    // SN0A1B2C.
    std::snprintf(serial, sizeof serial, "SN%02X%02X%02X", device.mac[3], device.mac[4], device.mac[5]);
    facts.serialNumber = serial;
    if (!store.hasTable())
        return facts;
    // With a table, the name and model come from the store even when they are empty. The serial
    // number and address replace the defaults only when present, and for the address only when it
    // parses.
    facts.name = storedText(store, "Device Name");
    facts.model = storedText(store, "Model Name");
    if (const std::string text = storedText(store, "Serial Number"); !text.empty())
        facts.serialNumber = text;
    if (const auto address = parseIpv4(storedText(store, "IP Address")))
        facts.address = *address;
    for (int port = 1; port <= store.table().portCount(); ++port) {
        unsigned value = 0;
        const std::string text = storedText(store, "Local TCP Port", port);
        // from_chars reads the leading digits, so "4001x" gives 4001. No digits, or a value above
        // 65535, gives 0. Every port from 1 to portCount gets one entry.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        facts.tcpPorts.push_back(error == std::errc{} && value <= 0xFFFF ? static_cast<uint16_t>(value) : 0);
    }
    return facts;
}

std::vector<uint8_t> writeLocationReport(const LocationFacts& facts)
{
    std::vector<uint8_t> out{0xF1, 0xAA, 0xAA, 0xBC};
    putRecord(out, kDeviceName, bytesOf(facts.name));
    putRecord(out, kModelName, bytesOf(facts.model));
    putRecord(out, kSerialNumber, bytesOf(facts.serialNumber));
    putRecord(out, kMacAddress, std::vector<uint8_t>(facts.mac.begin(), facts.mac.end()));
    putRecord(out, kIpAddress,
              {static_cast<uint8_t>(facts.address >> 24), static_cast<uint8_t>(facts.address >> 16),
               static_cast<uint8_t>(facts.address >> 8), static_cast<uint8_t>(facts.address)});
    std::vector<uint8_t> ports;
    for (uint16_t port : facts.tcpPorts) {
        ports.push_back(static_cast<uint8_t>(port >> 8));
        ports.push_back(static_cast<uint8_t>(port & 0xFF));
    }
    putRecord(out, kPortList, ports);
    return out;
}

}  // namespace quenda::devsim
