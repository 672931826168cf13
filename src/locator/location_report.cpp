/*
 * Parses a locating datagram: after the four signature bytes it walks records of one type byte,
 * one length byte and that many value bytes, filling one LocationReport field per known type.
 * Name, model and serial records are copied byte for byte, the MAC and IP records are formatted as
 * text, and the port list becomes up to eight texts. Unknown types, wrongly sized MAC or IP
 * records and a cut-off record are noted in the report instead of making the parse fail. It also
 * formats a report's time as a fixed-width English text.
 */
#include "locator/location_report.h"

#include <algorithm>
#include <cstdio>

#include "protocol/byte_reader.h"

namespace quenda {

namespace {

constexpr size_t kMacBytes = 6;
constexpr size_t kIpBytes = 4;

std::string text(std::span<const uint8_t> value)
{
    return std::string(value.begin(), value.end());
}

std::string macText(std::span<const uint8_t> value)
{
    // Seventeen characters for "xx:xx:xx:xx:xx:xx" plus the terminator; fill calls this only with
    // exactly six bytes.
    char buffer[18];
    std::snprintf(buffer, sizeof buffer, "%02x:%02x:%02x:%02x:%02x:%02x", value[0], value[1], value[2], value[3],
                  value[4], value[5]);
    return buffer;
}

std::string ipText(std::span<const uint8_t> value)
{
    return std::to_string(value[0]) + '.' + std::to_string(value[1]) + '.' + std::to_string(value[2]) + '.' +
           std::to_string(value[3]);
}

void readPorts(std::span<const uint8_t> value, LocationReport& report)
{
    report.ports.clear();
    report.extraPorts = 0;
    // Each port is two bytes, high byte first, and an odd last byte is ignored: bytes 00 17 00 00
    // give "23" and "Disable".
    for (size_t i = 0; i + 1 < value.size(); i += 2) {
        // Once eight texts are held, further pairs are only counted in extraPorts.
        if (report.ports.size() == LocationReport::kPortColumns) {
            ++report.extraPorts;
            continue;
        }
        const unsigned port = static_cast<unsigned>(value[i]) << 8 | value[i + 1];
        report.ports.push_back(port == 0 ? "Disable" : std::to_string(port));
    }
}

void fill(uint8_t type, std::span<const uint8_t> value, LocationReport& report)
{
    switch (static_cast<LocationRecordType>(type)) {
    case LocationRecordType::DeviceName: report.deviceName = text(value); return;
    case LocationRecordType::ModelName: report.modelName = text(value); return;
    case LocationRecordType::SerialNumber: report.serialNumber = text(value); return;
    case LocationRecordType::MacAddress:
        if (value.size() == kMacBytes)
            report.mac = macText(value);
        else
            ++report.malformedRecords;
        return;
    case LocationRecordType::IpAddress:
        if (value.size() == kIpBytes)
            report.ip = ipText(value);
        else
            ++report.malformedRecords;
        return;
    case LocationRecordType::PortList: readPorts(value, report); return;
    }
    // Reached only for types outside 1 to 6, because every known case returns.
    report.unknownTypes.push_back(type);
}

}  // namespace

std::optional<LocationReport> parseLocationReport(std::span<const uint8_t> datagram)
{
    ByteReader reader(datagram);
    const auto signature = reader.bytes(kLocationSignature.size());
    // A datagram shorter than four bytes, or with any other prefix, yields nullopt.
    if (!signature || !std::equal(signature->begin(), signature->end(), kLocationSignature.begin()))
        return std::nullopt;
    LocationReport report;
    while (reader.remaining() > 0) {
        const auto type = reader.u8();
        const auto length = reader.u8();
        // A missing length byte, a length of 0 or a value running past the end all leave value
        // empty, so the record sets truncated and stops the walk.
        const auto value = length ? reader.bytes(*length) : std::nullopt;
        if (!type || !value) {
            report.truncated = true;
            break;
        }
        fill(*type, *value, report);
    }
    return report;
}

std::string modifiedTimeText(const std::tm& time)
{
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Clamping keeps the name tables indexed in range even for an out-of-range tm.
    const int day = std::clamp(time.tm_wday, 0, 6);
    const int month = std::clamp(time.tm_mon, 0, 11);
    char buffer[64];
    // %2d pads a one-digit day with a blank, so day 6 prints as " 6" and the text stays 24
    // characters.
    std::snprintf(buffer, sizeof buffer, "%s %s %2d %02d:%02d:%02d %04d", kDays[day], kMonths[month], time.tm_mday,
                  time.tm_hour, time.tm_min, time.tm_sec, time.tm_year + 1900);
    return buffer;
}

}  // namespace quenda
