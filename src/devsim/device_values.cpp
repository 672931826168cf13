/*
 * Converts a parameter row's value between text and value bytes for the simulated device, by a
 * layout chosen from the row's type name. encodeDeviceValue always returns exactly the row's size
 * in bytes, zero-filled, and decodeDeviceValue reads at most that many. highByteFirst sets the
 * byte order of numbers, floats and IP addresses; MAC and text bytes keep their order.
 * setValueByteChoices lists the value byte counts to try for a set request, by layout.
 */
#include "devsim/device_values.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace quenda::devsim {

namespace {

// None covers type names given no layout here, such as "*int", "*long" and "*float"; they encode
// to zeros and decode to empty text.
enum class Layout { Byte, Word, Long, Float, Ip, Mac, Text, Flag, None };

Layout layoutOf(const std::string& type)
{
    if (type == "char" || type == "unsigned char")
        return Layout::Byte;
    if (type == "int" || type == "unsigned int")
        return Layout::Word;
    if (type == "long" || type == "unsigned long")
        return Layout::Long;
    if (type == "float")
        return Layout::Float;
    if (type == "IP")
        return Layout::Ip;
    if (type == "MAC")
        return Layout::Mac;
    if (type == "*char" || type == "unsigned *char")
        return Layout::Text;
    if (type == "FLAG")
        return Layout::Flag;
    return Layout::None;
}

// Writes the low width bytes of value, stopping at the end of out: 0x1234 at width 2 gives 12 34
// high byte first, 34 12 otherwise; width 0 writes nothing.
void writeNumber(std::vector<uint8_t>& out, uint32_t value, size_t width, bool highByteFirst)
{
    for (size_t i = 0; i < width && i < out.size(); ++i) {
        const size_t shift = highByteFirst ? (width - 1 - i) * 8 : i * 8;
        out[i] = static_cast<uint8_t>(value >> shift);
    }
}

// Inverse of writeNumber; bytes past the end of the span count as zero, and width 0 gives 0.
uint32_t readNumber(std::span<const uint8_t> bytes, size_t width, bool highByteFirst)
{
    uint32_t value = 0;
    for (size_t i = 0; i < width && i < bytes.size(); ++i) {
        const size_t shift = highByteFirst ? (width - 1 - i) * 8 : i * 8;
        value |= static_cast<uint32_t>(bytes[i]) << shift;
    }
    return value;
}

// Skips blanks and one '+', then reads the leading digits, so "9600  bps" gives 9600; text without
// a leading number gives 0.
long long parseLeadingNumber(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The first match wins when a name repeats.
const NamedValue* findByName(const std::vector<NamedValue>& names, std::string_view text)
{
    for (const NamedValue& named : names)
        if (named.name == text)
            return &named;
    return nullptr;
}

const NamedValue* findByNumber(const std::vector<NamedValue>& names, long long number)
{
    for (const NamedValue& named : names)
        if (named.number == number)
            return &named;
    return nullptr;
}

// Byte, Word and Long widths are fixed whatever the row size; other layouts use the row size only
// when it is 1, 2 or 4, and otherwise 0, which writes and reads nothing.
size_t numberWidth(Layout layout, size_t size)
{
    switch (layout) {
    case Layout::Byte: return 1;
    case Layout::Word: return 2;
    case Layout::Long: return 4;
    default: return size == 1 || size == 2 || size == 4 ? size : 0;
    }
}

std::vector<uint8_t> encodeAddress(std::string_view text, size_t count, int base, char separator, bool reversed,
                                   size_t size)
{
    std::vector<uint8_t> out(size, 0);
    for (size_t i = 0; i < count && i < size; ++i) {
        const size_t end = text.find(separator);
        const std::string_view part = text.substr(0, end);
        unsigned value = 0;
        std::from_chars(part.data(), part.data() + part.size(), value, base);
        out[reversed ? count - 1 - i : i] = static_cast<uint8_t>(value);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return out;
}

}  // namespace

std::vector<uint8_t> encodeDeviceValue(const ParameterRow& row, std::string_view text, bool highByteFirst)
{
    // A negative record size is taken as 0.
    const size_t size = static_cast<size_t>(std::max(row.record.size, 0));
    std::vector<uint8_t> out(size, 0);
    const Layout layout = layoutOf(row.record.typeName);
    switch (layout) {
    case Layout::Text:
        // Longer text is cut to the row; shorter text leaves zero padding, which ends it when
        // decoded.
        std::memcpy(out.data(), text.data(), std::min(size, text.size()));
        return out;
    case Layout::Ip:
        // Parts are stored last first when the order is not high byte first; a row under 4 bytes
        // stays all zero.
        return size >= 4 ? encodeAddress(text, 4, 10, '.', !highByteFirst, size) : out;
    case Layout::Mac:
        // MAC parts are hex and '-'-separated, stored in the order written.
        return encodeAddress(text, 6, 16, '-', false, size);
    case Layout::Float: {
        float value = 0;
        // Text that does not parse as a float stores the bits of 0.0.
        std::from_chars(text.data(), text.data() + text.size(), value);
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        writeNumber(out, bits, 4, highByteFirst);
        return out;
    }
    case Layout::Flag: {
        // A name not in the enumeration stores 0.
        const NamedValue* named = findByName(row.names.enumeration, text);
        writeNumber(out, named ? static_cast<uint32_t>(named->number) : 0, numberWidth(layout, size), highByteFirst);
        return out;
    }
    case Layout::Byte:
    case Layout::Word:
    case Layout::Long: {
        const NamedValue* named = findByName(row.names.defined, text);
        // A defined name wins over digits. A number wider than the width keeps its low bytes: 300
        // in a char row stores 0x2C.
        const long long number = named ? named->number : parseLeadingNumber(text);
        writeNumber(out, static_cast<uint32_t>(number), numberWidth(layout, size), highByteFirst);
        return out;
    }
    case Layout::None:
        return out;
    }
    return out;
}

std::string decodeDeviceValue(const ParameterRow& row, std::span<const uint8_t> bytes, bool highByteFirst)
{
    const Layout layout = layoutOf(row.record.typeName);
    // Bytes beyond the row's size are ignored.
    const size_t size = std::min(bytes.size(), static_cast<size_t>(std::max(row.record.size, 0)));
    bytes = bytes.first(size);
    char text[64];
    switch (layout) {
    case Layout::Text: {
        // Text stops at the first zero byte or at the row's size.
        const auto zero = std::find(bytes.begin(), bytes.end(), uint8_t{0});
        return std::string(bytes.begin(), zero);
    }
    case Layout::Ip:
        if (bytes.size() < 4)
            return {};
        if (highByteFirst)
            std::snprintf(text, sizeof text, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
        else
            std::snprintf(text, sizeof text, "%d.%d.%d.%d", bytes[3], bytes[2], bytes[1], bytes[0]);
        return text;
    case Layout::Mac:
        if (bytes.size() < 6)
            return {};
        std::snprintf(text, sizeof text, "%02x-%02x-%02x-%02x-%02x-%02x", bytes[0], bytes[1], bytes[2], bytes[3],
                      bytes[4], bytes[5]);
        return text;
    case Layout::Float: {
        const uint32_t bits = readNumber(bytes, 4, highByteFirst);
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // %f prints six decimals, so 1.5 reads back as "1.500000".
        std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
        return text;
    }
    case Layout::Flag: {
        const NamedValue* named = findByNumber(row.names.enumeration, readNumber(bytes, numberWidth(layout, size), highByteFirst));
        // A number with no enumeration name reads as "Unknown".
        return named ? named->name : "Unknown";
    }
    case Layout::Byte:
    case Layout::Word:
    case Layout::Long: {
        const uint32_t raw = readNumber(bytes, numberWidth(layout, size), highByteFirst);
        // Only "long" is sign-extended: raw 0xFFFFFFFF reads as -1 there but 4294967295 for
        // "unsigned long", and char and int rows never go negative.
        const bool isSigned = row.record.typeName == "long";
        const long long number = isSigned ? static_cast<long long>(static_cast<int32_t>(raw)) : raw;
        if (const NamedValue* named = findByNumber(row.names.defined, number))
            return named->name;
        return std::to_string(number);
    }
    case Layout::None:
        return {};
    }
    return {};
}

// Candidates come in the order listed: MAC rows try six bytes more than the given length first,
// Flag rows fall back to none, and rows without a layout try none first.
std::vector<size_t> setValueByteChoices(const ParameterRow& row, size_t valueLength)
{
    switch (layoutOf(row.record.typeName)) {
    case Layout::Mac: return {valueLength + 6, valueLength};
    case Layout::Flag: return {valueLength, 0};
    case Layout::None: return {0, valueLength};
    default: return {valueLength};
    }
}

}  // namespace quenda::devsim
