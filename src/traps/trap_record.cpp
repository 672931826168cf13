/*
 * Turns an SNMP trap message into a text record made of one line per variable binding. Each
 * binding gets a readable label, and object identifiers get a description from fixed tables. The
 * lines are framed by a version header, the source IP line and a final "Time : " line, and they
 * are joined with CRLF.
 */
#include "traps/trap_record.h"

#include <array>
#include <limits>
#include <utility>

namespace quenda {

namespace {

constexpr std::string_view kMakerPrefix = "1.3.6.1.4.1.40731.1.";
// Equal to the length of kMakerPrefix, so the product number starts here.
constexpr size_t kProductPosition = 20;
// Two characters past kProductPosition, skipping a one-digit product number and its dot.
constexpr size_t kObjectPosition = 22;
constexpr std::string_view kCut = "...";

using Description = std::pair<std::string_view, std::string_view>;

// Matched against whole OID strings by lookUp(), which returns the first exact match.
constexpr std::array<Description, 7> kGenericTraps{{
    {"1.3.6.1.6.3.1.1.5.1", "Cold Start"},
    {"1.3.6.1.6.3.1.1.5.2", "Warm Start"},
    {"1.3.6.1.6.3.1.1.5.3", "Link Down"},
    {"1.3.6.1.6.3.1.1.5.4", "Link Up"},
    {"1.3.6.1.6.3.1.1.5.5", "Authentication Failure"},
    {"1.3.6.1.6.3.1.1.5.6", "EGP Neighbor Loss"},
    {"1.3.6.1.6.3.1.1.5.7", "Enterprise Specific"},
}};

constexpr std::array<Description, 6> kProducts{{
    {"1", "morvVoltrun"},
    {"2", "morvVRX"},
    {"3", "morvKLV"},
    {"4", "morvTRV"},
    {"5", "morvKMR"},
    {"6", "morvQX"},
}};

// Keys are the OID text from kObjectPosition on. "2.1" is missing because describeMakerOid()
// handles it first.
constexpr std::array<Description, 33> kObjects{{
    {"2.2", "Port Event Traps"},
    {"2.1.1", "Login Success Notification"},
    {"2.1.0.1", "Login Success Notification"},
    {"2.1.2", "Login Failure Notification"},
    {"2.1.0.2", "Login Failure Notification"},
    {"2.2.1", "Port Event Alarm Notification"},
    {"2.2.0.1", "Port Event Alarm Notification"},
    {"10.0.1", "One or more batteries have been determined to require replacement"},
    {"10.0.2", "The UPS is drawing power from the batteries"},
    {"10.0.3", "The remaining battery run-time is less than or equal to upsConfigLowBattTime"},
    {"10.0.4", "The UPS will be unable to sustain the present load when and if the utility power is lost"},
    {"10.0.5", "A temperature is out of tolerance"},
    {"10.0.6", "An input condition is out of tolerance"},
    {"10.0.7", "An output condition is out of tolerance"},
    {"10.0.8", "The output load exceeds the UPS output capacity"},
    {"10.0.9", "The Bypass is presently engaged on the UPS"},
    {"10.0.10", "The Bypass is out of tolerance"},
    {"10.0.11", "The UPS has shutdown as requested"},
    {"10.0.12", "The entire UPS has shutdown as commanded"},
    {"10.0.13", "An uncorrected problem has been detected within the UPS charger subsystem"},
    {"10.0.14", "The output of the UPS is in the off state"},
    {"10.0.15", "The UPS system is in the off state"},
    {"10.0.16", "The failure of one or more fans in the UPS has been detected"},
    {"10.0.17", "The failure of one or more fuses has been detected"},
    {"10.0.18", "A general fault in the UPS has been detected"},
    {"10.0.19", "The result of the last diagnostic test indicates a failure"},
    {"10.0.20", "A problem has been encountered in the communications between the agent and the UPS"},
    {"10.0.21", "The UPS output is off and the UPS is awaiting the return of input power"},
    {"10.0.22", "A upsShutdownAfterDelay countdown is underway"},
    {"10.0.23",
     "The UPS will turn off power to the load in less than 5 seconds; this may be either a timed shutdown or a low "
     "battery shutdown"},
    {"10.0.24", "A test is in progress"},
    {"10.0.25", "A User specific UPS alarm has been detected"},
    {"10.0.26", "The UPS power source has been restored to normal"},
}};

constexpr std::array<Description, 4> kMakerBindingLabels{{
    {"1.1", "Port : "},
    {"1.2", "Port Title : "},
    {"1.3", "Port Alarm Description : "},
    {"1.4", "Login Name : "},
}};

template <size_t N>
std::optional<std::string_view> lookUp(const std::array<Description, N>& table, std::string_view key)
{
    // A linear scan, which suits these small tables; a key that is not present gives nullopt.
    for (const auto& [text, description] : table)
        if (text == key)
            return description;
    return std::nullopt;
}

std::string_view tail(std::string_view text, size_t position)
{
    // An offset at or past the end gives an empty view instead of throwing as substr would.
    return position < text.size() ? text.substr(position) : std::string_view{};
}

std::string describeMakerOid(const std::string& oid)
{
    // An OID too short to hold an object part is looked up as a product. For example, kMakerPrefix
    // followed by "3" is 21 characters long and gives "morvKLV".
    if (oid.size() < kObjectPosition) {
        const auto product = lookUp(kProducts, tail(oid, kProductPosition));
        return product ? std::string(*product) : oid;
    }
    const std::string_view rest = tail(oid, kObjectPosition);
    // The same object text means two things: kMakerPrefix followed by "1.2.1" gives "Voltrun Alarm
    // Description", and any other product followed by ".2.1" gives "Login Traps".
    if (rest == "2.1")
        return tail(oid, kProductPosition) == "1.2.1" ? "Voltrun Alarm Description" : "Login Traps";
    const auto object = lookUp(kObjects, rest);
    return object ? std::string(*object) : oid;
}

// The octets up to the first zero byte.
std::string characters(const std::string& octets)
{
    const size_t zero = octets.find('\0');
    // Without a zero byte the whole string is kept.
    return zero == std::string::npos ? octets : octets.substr(0, zero);
}

std::string dottedBytes(const std::string& octets)
{
    std::string text;
    for (size_t i = 0; i < octets.size(); ++i) {
        if (i > 0)
            text += '.';
        // The cast keeps bytes above 127 from printing as negative numbers.
        text += std::to_string(static_cast<unsigned char>(octets[i]));
    }
    return text;
}

std::string cutTo(std::string text, size_t length)
{
    // The result can be up to kCut's three characters longer than length.
    if (text.size() > length)
        text = text.substr(0, length) + std::string(kCut);
    return text;
}

std::string replaceLineBreaks(std::string text)
{
    // The search resumes at the inserted space, which cannot start another CRLF. A lone CR or LF
    // stays as it is. This keeps a value from breaking the record's own CRLF line structure.
    for (size_t position = text.find("\r\n"); position != std::string::npos; position = text.find("\r\n", position))
        text.replace(position, 2, " ");
    return text;
}

std::string bindingLabel(const std::string& oid)
{
    if (oid == kSysUpTimeOid)
        return "SysUpTime : ";
    if (oid == kTrapOidOid)
        return "TrapOID : ";
    if (oid == kTrapEnterpriseOid)
        return "SnmpTrapEnterprise : ";
    // The maker prefix may be found anywhere in the OID, but the label is still taken from offset
    // kObjectPosition of the whole string.
    if (oid.find(kMakerPrefix) != std::string::npos) {
        if (const auto label = lookUp(kMakerBindingLabels, tail(oid, kObjectPosition)))
            return std::string(*label);
    }
    // Bindings without a known label show their OID.
    return oid + " : ";
}

std::string twoDigits(uint64_t value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// Leading decimal digits of the text, as a C library reads an integer; saturates.
int64_t leadingInteger(std::string_view text)
{
    size_t position = 0;
    while (position < text.size() && (text[position] == ' ' || text[position] == '\t'))
        ++position;
    bool negative = false;
    if (position < text.size() && (text[position] == '-' || text[position] == '+'))
        negative = text[position++] == '-';
    int64_t value = 0;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
        // The value is checked before each new digit, so value*10+9 cannot pass the int64_t
        // maximum.
        if (value > (std::numeric_limits<int64_t>::max() - 9) / 10)
            return negative ? -1 : std::numeric_limits<int64_t>::max();
        value = value * 10 + (text[position] - '0');
    }
    return negative ? -value : value;
}

constexpr std::array<const char*, 7> kWeekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

// A record counts as V1 only when its last two bindings are the agent address followed by the
// enterprise, in that order. Anything else, including fewer than two bindings, counts as V2.
TrapVersion trapVersion(const std::vector<TrapBinding>& bindings)
{
    const size_t n = bindings.size();
    if (n >= 2 && bindings[n - 1].oid == kTrapEnterpriseOid && bindings[n - 2].oid == kTrapAgentAddressOid)
        return TrapVersion::V1;
    return TrapVersion::V2;
}

std::string renderValue(const TrapValue& value)
{
    // A syntax byte outside the enum's named values falls past the switch to "Unknown ValueType".
    switch (static_cast<SmiSyntax>(value.syntax)) {
    case SmiSyntax::Integer32:
        return std::to_string(value.integer);
    case SmiSyntax::Bits:
    case SmiSyntax::Opaque:
        // Unlike OctetString, these are not cut to kMaxStringValueLength.
        return characters(value.octets);
    case SmiSyntax::OctetString:
        return cutTo(characters(value.octets), kMaxStringValueLength);
    case SmiSyntax::Null:
        return "Type is Null";
    case SmiSyntax::ObjectIdentifier:
        return dottedOid(value.subIdentifiers);
    case SmiSyntax::IpAddress:
    case SmiSyntax::NsapAddress:
        return dottedBytes(value.octets);
    case SmiSyntax::Counter32:
    case SmiSyntax::Gauge32:
    case SmiSyntax::TimeTicks:
    case SmiSyntax::Counter64:
    case SmiSyntax::UInteger32:
        return std::to_string(value.unsignedValue);
    case SmiSyntax::NoSuchObject:
        return "No such object";
    case SmiSyntax::NoSuchInstance:
        return "No such instance";
    case SmiSyntax::EndOfMibView:
        return "End of Mib view";
    }
    return "Unknown ValueType";
}

std::string describeOidValue(const std::string& oid)
{
    if (const auto generic = lookUp(kGenericTraps, oid))
        return std::string(*generic);
    // OIDs outside the generic and maker tables are shown unchanged.
    if (oid.find(kMakerPrefix) != std::string::npos)
        return describeMakerOid(oid);
    return oid;
}

std::string formatUptime(std::string_view hundredthsText)
{
    // The text is read like atoi, so trailing text is ignored. Zero, negative or non-numeric input
    // gives "0:00:00.00".
    const int64_t t = leadingInteger(hundredthsText);
    uint64_t hours = 0, minutes = 0, seconds = 0, hundredths = 0;
    // An example in hundredths: 372512 gives hundredths 12 and s 3725, so seconds is 5. Then m is
    // 62, so minutes is 2 and hours is 1, giving "1:02:05.12".
    if (t >= 1) {
        const auto ticks = static_cast<uint64_t>(t);
        hundredths = ticks % 100;
        const uint64_t s = ticks / 100;
        seconds = s < 60 ? s : s % 60;
        if (s >= 60) {
            const uint64_t m = ticks / 6000;
            minutes = m < 60 ? m : m % 60;
            // Hours are not wrapped into days, so they can take more than two digits.
            hours = m < 60 ? 0 : m / 60;
        }
    }
    return std::to_string(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds) + "." + twoDigits(hundredths);
}

std::string formatTrapTime(const std::tm& localTime)
{
    // Fields outside their range print as 0 rather than indexing past the tables. The seconds
    // range allows a leap second of 60.
    const auto index = [](int value, size_t size) { return value >= 0 && static_cast<size_t>(value) < size ? value : 0; };
    std::string text = kWeekdays[static_cast<size_t>(index(localTime.tm_wday, kWeekdays.size()))];
    text += ' ';
    text += kMonths[static_cast<size_t>(index(localTime.tm_mon, kMonths.size()))];
    text += ' ' + twoDigits(static_cast<uint64_t>(index(localTime.tm_mday, 32)));
    text += ' ' + twoDigits(static_cast<uint64_t>(index(localTime.tm_hour, 24)));
    text += ':' + twoDigits(static_cast<uint64_t>(index(localTime.tm_min, 60)));
    text += ':' + twoDigits(static_cast<uint64_t>(index(localTime.tm_sec, 61)));
    // The output reads weekday, month, two-digit day, hh:mm:ss and then the year.
    text += ' ' + std::to_string(localTime.tm_year + 1900);
    return text;
}

std::optional<std::string> bindingLine(const TrapBinding& binding)
{
    // The agent-address binding, which is part of the V1 detection, is left out of the record.
    if (binding.oid == kTrapAgentAddressOid)
        return std::nullopt;
    const std::string valueText = renderValue(binding.value);
    std::string value;
    // sysUpTime is rendered first and then reparsed as hundredths by formatUptime().
    if (binding.oid == kSysUpTimeOid)
        value = formatUptime(valueText);
    else if (binding.value.syntax == static_cast<uint8_t>(SmiSyntax::ObjectIdentifier))
        value = describeOidValue(valueText);
    else
        value = valueText;
    // Label and value are joined before line breaks are replaced, so both are flattened.
    const std::string line = replaceLineBreaks(bindingLabel(binding.oid) + value);
    // Long lines are cut so that, with "...", they are exactly kMaxLineLength long.
    return line.size() > kMaxLineLength ? line.substr(0, kMaxLineLength - kCut.size()) + std::string(kCut) : line;
}

TrapDecoding decodeTrap(const TrapMessage& message, const std::tm& localTime)
{
    // Refused traps carry a message and no record, so they are neither logged nor shown.
    if (message.errorStatus != 0)
        return {std::nullopt, "SNMP Error"};
    if (message.bindings.empty())
        return {std::nullopt, "Error in SnmpGetVb()"};
    TrapRecord record;
    record.version = trapVersion(message.bindings);
    // The record text begins with a space line and the version header, before the lines.
    record.text = record.version == TrapVersion::V1 ? " \r\n[ Trap-V1 ]\r\n" : " \r\n[ Trap-V2 ]\r\n";
    // Two more than the binding count: the IP line and the time line.
    record.lines.reserve(message.bindings.size() + 2);
    // The source address is cut so that, with "...", the line fits kMaxLineLength.
    record.lines.push_back(cutTo("IP : " + message.sourceAddress, kMaxLineLength - kCut.size()));
    for (const TrapBinding& binding : message.bindings)
        if (auto line = bindingLine(binding))
            record.lines.push_back(std::move(*line));
    // The time line is always the last line of a record. Its "Time : " start is what the log
    // writer recognises as a whole record's end.
    record.lines.push_back("Time : " + formatTrapTime(localTime) + " ");
    for (const std::string& line : record.lines) {
        record.text += line;
        record.text += "\r\n";
    }
    return {std::move(record), {}};
}

}  // namespace quenda
