/*
 * Parses device lines into VirtualDevice values and builds the fleets the simulator can start
 * from: lines from files or arguments, a fixed demo set, or a numbered generated set. A line is
 * consumed field by field through nextField, and each field is checked by its own parser. Any
 * leading "!" flags are then handed to applyDeviceFlag, and whatever remains becomes the name.
 * parseFleetText collects every good device and every error together instead of stopping at the
 * first one. findFleetConflict is the only check across devices, because each line is parsed
 * alone.
 */
#include "devsim/fleet_description.h"

#include <charconv>
#include <set>

#include "devsim/device_flags.h"

namespace quenda::devsim {

namespace {

// Counted after any surrounding quotes are removed.
constexpr size_t kMaxNameLength = 255;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    // Carriage returns are stripped as well, so files with CRLF line ends parse like LF files.
    while (!text.empty() && (isBlank(text.front()) || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (isBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Splits off the next blank-separated field.
std::string_view nextField(std::string_view& rest)
{
    // Leading blanks are dropped first. At the end of the line the field comes back empty, which
    // every field parser in parseDeviceLine rejects.
    rest = trimmed(rest);
    size_t end = 0;
    while (end < rest.size() && !isBlank(rest[end]))
        ++end;
    const std::string_view field = rest.substr(0, end);
    rest.remove_prefix(end);
    return field;
}

template <typename T>
std::optional<T> parseNumber(std::string_view text, T limit)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // value > limit bounds the result: parseNumber<unsigned>("256", 255) fails. A "-" sign fails
    // for unsigned types because from_chars takes no sign there.
    if (error != std::errc{} || end != text.data() + text.size() || value > limit || text.empty())
        return std::nullopt;
    return value;
}

std::optional<uint32_t> parseLoopbackAddress(std::string_view text)
{
    uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        const size_t dot = text.find('.');
        // The first three octets must end in a dot, and the fourth takes the rest, so
        // "127.0.1.1.5" fails because "1.5" is not a number. Octets longer than three digits fail
        // before parsing, and leading zeros within three digits pass.
        const std::string_view octet = part < 3 ? text.substr(0, dot) : text;
        if ((part < 3 && dot == std::string_view::npos) || octet.size() > 3)
            return std::nullopt;
        const auto value = parseNumber<unsigned>(octet, 255);
        if (!value)
            return std::nullopt;
        address = (address << 8) | *value;
        text.remove_prefix(part < 3 ? dot + 1 : text.size());
    }
    const uint32_t host = address & 0x00FFFFFF;
    if ((address >> 24) != 127 || host == 0 || host == 0x00FFFFFF)
        return std::nullopt;
    return address;
}

std::optional<std::array<uint8_t, 6>> parseMac(std::string_view text)
{
    std::array<uint8_t, 6> mac{};
    // Six two-digit pairs and five colons make exactly 17 characters, with the colons at offsets
    // 2, 5, 8, 11 and 14.
    if (text.size() != 17)
        return std::nullopt;
    for (size_t i = 0; i < 6; ++i) {
        if (i > 0 && text[i * 3 - 1] != ':')
            return std::nullopt;
        const std::string_view pair = text.substr(i * 3, 2);
        uint8_t value = 0;
        // Each pair must be exactly two hexadecimal digits, so "0g" and "+1" fail.
        const auto [end, error] = std::from_chars(pair.data(), pair.data() + 2, value, 16);
        if (error != std::errc{} || end != pair.data() + 2)
            return std::nullopt;
        mac[i] = value;
    }
    return mac;
}

bool parseFirmware(std::string_view text, VirtualDevice& device)
{
    // Splits at the first dot: "2.1" gives 2 and 1. "2" fails, and so does "1.2.3", because "2.3"
    // is not a whole number.
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos)
        return false;
    const auto major = parseNumber<unsigned>(text.substr(0, dot), 255);
    const auto minor = parseNumber<unsigned>(text.substr(dot + 1), 255);
    if (!major || !minor)
        return false;
    device.firmwareMajor = static_cast<uint8_t>(*major);
    device.firmwareMinor = static_cast<uint8_t>(*minor);
    return true;
}

std::optional<std::string> parseName(std::string_view rest, std::string& error)
{
    rest = trimmed(rest);
    // Quotes let a name keep leading or trailing blanks or be empty, so a pair of quotes gives the
    // empty name. A lone quote character fails, as does a quoted text with no closing quote.
    if (!rest.empty() && rest.front() == '"') {
        if (rest.size() < 2 || rest.back() != '"') {
            error = "the quoted name has no closing quote";
            return std::nullopt;
        }
        rest = rest.substr(1, rest.size() - 2);
    }
    if (rest.size() > kMaxNameLength) {
        error = "the name is longer than 255 bytes";
        return std::nullopt;
    }
    return std::string(rest);
}

}  // namespace

std::optional<VirtualDevice> parseDeviceLine(std::string_view line, std::string& error)
{
    VirtualDevice device;
    std::string_view rest = line;
    const std::string_view addressField = nextField(rest);
    const auto address = parseLoopbackAddress(addressField);
    if (!address) {
        error = "address \"" + std::string(addressField) + "\" is not a host address in 127.0.0.0/8";
        return std::nullopt;
    }
    device.address = *address;
    const std::string_view macField = nextField(rest);
    const auto mac = parseMac(macField);
    if (!mac) {
        error = "MAC \"" + std::string(macField) + "\" is not six colon-separated hexadecimal bytes";
        return std::nullopt;
    }
    device.mac = *mac;
    const auto productId = parseNumber<unsigned>(nextField(rest), 255);
    if (!productId) {
        error = "product id must be a number from 0 to 255";
        return std::nullopt;
    }
    device.productId = static_cast<uint8_t>(*productId);
    if (!parseFirmware(nextField(rest), device)) {
        error = "firmware must read MAJOR.MINOR, each 0 to 255";
        return std::nullopt;
    }
    const std::string_view protocol = nextField(rest);
    if (protocol != "1" && protocol != "2") {
        error = "protocol version must be 1 or 2";
        return std::nullopt;
    }
    device.protocolVersion = protocol == "1" ? 1 : 2;
    // Flags are read only while the next field starts with "!", so the first field without one
    // begins the name. A name that starts with "!" therefore has to be quoted.
    while (!trimmed(rest).empty() && trimmed(rest).front() == '!') {
        if (!applyDeviceFlag(nextField(rest), device, error))
            return std::nullopt;
    }
    // The name is the remaining text with the blanks between words kept; if nothing is left, it is
    // empty.
    const auto name = parseName(rest, error);
    if (!name)
        return std::nullopt;
    device.name = *name;
    return device;
}

FleetParseResult parseFleetText(std::string_view text, std::string_view origin)
{
    FleetParseResult result;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without a newline is still read.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Blank and comment lines are counted too, so error numbers match the file's own lines.
        ++lineNumber;
        const std::string_view content = trimmed(line);
        // The whole-line trim makes an indented "#" a comment as well.
        if (content.empty() || content.front() == '#')
            continue;
        std::string error;
        // A bad line records its error and parsing goes on, so one pass reports every bad line.
        if (auto device = parseDeviceLine(content, error))
            result.devices.push_back(std::move(*device));
        else
            result.errors.push_back(std::string(origin) + ":" + std::to_string(lineNumber) + ": " + error);
    }
    return result;
}

std::vector<VirtualDevice> demoFleet()
{
    // Models with shipped definition files: both byte orders (below and from 50), both
    // protocols, one device with credentials, and one whose firmware is too old for the
    // monitor (product 52 at 1.2 shows V1.2.1; monitoring needs 1.3.1), and a four-port device
    // for the monitor and diagnosis with one kind of serial equipment on each port.
    static constexpr std::string_view kLines[] = {
        "127.0.1.1 00:90:e8:10:00:01 01 2.1 1 Lab Rack 1",
        "127.0.1.2 00:90:e8:10:00:02 02 2.1 1 !user=admin !password=quenda dock-2",
        "127.0.1.3 00:90:e8:10:00:03 03 2.1 2 \"\"",
        "127.0.1.4 00:90:e8:10:00:04 50 1.4 2 North Gate",
        "127.0.1.5 00:90:e8:10:00:05 93 1.3 2 kiln",
        "127.0.1.6 00:90:e8:10:00:06 55 1.3 1 \"  spaced out  \"",
        "127.0.1.7 00:90:e8:10:00:07 52 1.2 1 old lumat",
        "127.0.1.8 00:90:e8:10:00:08 52 1.3 2 !port1=loopback !port2=device:4F4B0D0A !port3=nothing !port4=refuse "
        "Serial Bench",
    };
    std::vector<VirtualDevice> devices;
    for (const std::string_view line : kLines) {
        std::string error;
        // The fixed lines go through the same parser as fleet files. Each result is dereferenced
        // without a check, so every line here has to parse.
        devices.push_back(*parseDeviceLine(line, error));
    }
    return devices;
}

std::vector<VirtualDevice> generatedFleet(int count)
{
    // Product and firmware pairs that have shipped definition files.
    struct Model {
        uint8_t productId, major, minor;
    };
    static constexpr Model kModels[] = {{1, 2, 1},  {2, 2, 1},  {3, 2, 1},  {4, 1, 0},  {50, 1, 4},
                                        {52, 1, 3}, {55, 1, 3}, {80, 1, 3}, {91, 1, 1}, {93, 1, 3}};
    std::vector<VirtualDevice> devices;
    for (int i = 0; i < count; ++i) {
        VirtualDevice device;
        const auto n = static_cast<uint32_t>(i + 1);
        device.address = (127u << 24) | (1u << 16) | n;
        // The MAC carries n in its last three bytes after 02:51:00, so generated MACs differ from
        // each other.
        device.mac = {0x02, 0x51, 0x00, static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8),
                      static_cast<uint8_t>(n)};
        // Models repeat in table order every ten devices.
        const Model& model = kModels[static_cast<size_t>(i) % std::size(kModels)];
        device.productId = model.productId;
        device.firmwareMajor = model.major;
        device.firmwareMinor = model.minor;
        // Protocols alternate in pairs: devices 1 and 2 use protocol 1, devices 3 and 4 use
        // protocol 2, and so on.
        device.protocolVersion = (i / 2) % 2 == 0 ? 1 : 2;
        device.name = "sim-" + std::to_string(n);
        devices.push_back(std::move(device));
    }
    return devices;
}

std::optional<std::string> findFleetConflict(const std::vector<VirtualDevice>& devices)
{
    // Reports the first repeated address in fleet order. MACs are not compared.
    std::set<uint32_t> addresses;
    for (const VirtualDevice& device : devices)
        if (!addresses.insert(device.address).second)
            return "two devices have the address " + device.addressText();
    return std::nullopt;
}

}  // namespace quenda::devsim
