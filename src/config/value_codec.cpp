/*
 * Converts parameter values between wire bytes and the text shown in the list, driven by the
 * record's type name, size and unit and by the row's named values. decode reads the bytes,
 * treating missing ones as zero, and shows a matching defined name or else the number, with the
 * unit appended. encode strips the unit, writes a two-byte size and then the value in the given
 * byte order. entryProblem checks edited text, after the same stripping, against the ranges that
 * decode reads back. ValueBytes and the helpers are shared by all three.
 */
#include "config/value_codec.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

namespace quenda {

namespace {

// The order must match ValueCodec::kTypeNames, because valueTypeFor turns a name's index into this
// enum. None comes last and stands for any unlisted name.
enum class ValueType {
    Char, Flag, UnsignedChar, String, UnsignedString, Int, UnsignedInt, Float, Ip, Mac,
    PointerInt, UnsignedPointerInt, Long, UnsignedLong, PointerLong, UnsignedPointerLong, PointerFloat, None
};

ValueType valueTypeFor(std::string_view typeName)
{
    for (size_t i = 0; i < std::size(ValueCodec::kTypeNames); ++i)
        if (typeName == ValueCodec::kTypeNames[i])
            return static_cast<ValueType>(i);
    return ValueType::None;
}

// Reads the bytes of a value; positions past the end read as zero (a zero-filled buffer).
class ValueBytes final {
public:
    ValueBytes(std::span<const uint8_t> bytes, ByteOrder order) : m_bytes(bytes), m_order(order) {}

    // An index past the end reads zero. For example, the single byte 05 read as a big-endian u16
    // gives 0x0500.
    uint8_t at(size_t index) const { return index < m_bytes.size() ? m_bytes[index] : 0; }
    uint16_t u16() const
    {
        const uint8_t raw[2] = {at(0), at(1)};
        return readU16(raw, m_order);
    }
    uint32_t u32() const
    {
        const uint8_t raw[4] = {at(0), at(1), at(2), at(3)};
        return readU32(raw, m_order);
    }

private:
    std::span<const uint8_t> m_bytes;
    ByteOrder m_order;
};

std::string format(const char* pattern, auto... values)
{
    // snprintf cuts any output longer than 63 characters.
    char text[64];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

std::optional<std::string> nameOf(const std::vector<NamedValue>& values, const std::function<bool(int32_t)>& matches)
{
    // The first match in list order wins, so duplicated numbers show their earliest name.
    for (const NamedValue& value : values)
        if (matches(value.number))
            return value.name;
    return std::nullopt;
}

std::string decodeString(std::span<const uint8_t> bytes, int32_t size)
{
    // The text stops at the record size, the end of the bytes or the first zero byte, whichever
    // comes first; a negative size gives empty text.
    const size_t limit = std::min(bytes.size(), static_cast<size_t>(std::max(size, 0)));
    std::string text;
    for (size_t i = 0; i < limit && bytes[i] != 0; ++i)
        text.push_back(static_cast<char>(bytes[i]));
    return text;
}

uint32_t flagNumber(const ValueBytes& bytes, int32_t size)
{
    // A flag's width comes from the record size; any width other than 1, 2 or 4 reads as 0.
    switch (size) {
    case 1: return bytes.at(0);
    case 2: return bytes.u16();
    case 4: return bytes.u32();
    default: return 0;
    }
}

std::string decodeBare(std::span<const uint8_t> raw, const ParameterRecord& record, const ValueNames& names,
                       ByteOrder order)
{
    const ValueBytes bytes(raw, order);
    const auto& defined = names.defined;
    switch (valueTypeFor(record.typeName)) {
    case ValueType::Char: {
        // Without a matching name the byte is shown as its unsigned number, from 0 to 255.
        const uint8_t value = bytes.at(0);
        return nameOf(defined, [&](int32_t n) { return static_cast<int8_t>(n) == value; })
            .value_or(std::to_string(value));
    }
    case ValueType::UnsignedChar: {
        const uint8_t value = bytes.at(0);
        // Matching uses the defined number's low byte, so 255 and 0x1FF both name the byte 255.
        return nameOf(defined, [&](int32_t n) { return (n & 0xFF) == value; }).value_or(std::to_string(value));
    }
    case ValueType::Flag: {
        // Flags are named from the enumeration list, not from the defined values; an unmatched
        // number shows kUnknownFlag.
        const uint32_t value = flagNumber(bytes, record.size);
        return nameOf(names.enumeration, [&](int32_t n) { return static_cast<uint32_t>(n) == value; })
            .value_or(std::string(ValueCodec::kUnknownFlag));
    }
    case ValueType::String:
    case ValueType::UnsignedString:
        return decodeString(raw, record.size);
    case ValueType::Int:
    case ValueType::UnsignedInt: {
        // Int and UnsignedInt both read two bytes as unsigned, so FF FF shows 65535;
        // entryProblem's range of 0 to 65535 matches this.
        const uint16_t value = bytes.u16();
        return nameOf(defined, [&](int32_t n) { return n == value; }).value_or(std::to_string(value));
    }
    case ValueType::Long: {
        // The four bytes are taken as signed, so FF FF FF FF shows -1.
        const auto value = static_cast<int32_t>(bytes.u32());
        return nameOf(defined, [&](int32_t n) { return n == value; }).value_or(std::to_string(value));
    }
    case ValueType::UnsignedLong: {
        const uint32_t value = bytes.u32();
        return nameOf(defined, [&](int32_t n) { return static_cast<uint32_t>(n) == value; })
            .value_or(std::to_string(value));
    }
    case ValueType::Float: {
        const uint32_t bits = bytes.u32();
        float value;
        // The bits are copied into the float, so 0x3F800000 shows "1.000000", with six decimals
        // from %f.
        std::memcpy(&value, &bits, sizeof value);
        return format("%f", static_cast<double>(value));
    }
    case ValueType::Ip:
        if (order == ByteOrder::Big)
            return format("%d.%d.%d.%d", bytes.at(0), bytes.at(1), bytes.at(2), bytes.at(3));
        return format("%d.%d.%d.%d", bytes.at(3), bytes.at(2), bytes.at(1), bytes.at(0));
    case ValueType::Mac:
        // A MAC ignores the byte order and is shown as lowercase two-digit hex parts joined by
        // "-".
        return format("%02x-%02x-%02x-%02x-%02x-%02x", bytes.at(0), bytes.at(1), bytes.at(2), bytes.at(3),
                      bytes.at(4), bytes.at(5));
    default:
        // Pointer types and unlisted names decode to empty text.
        return {};
    }
}

// Text as the encoder reads it: the unit's first occurrence and then every blank removed,
// when the row has a unit and the text holds it.
std::string strippedText(std::string_view text, std::string_view unit)
{
    std::string result(text);
    if (unit.empty())
        return result;
    const size_t at = result.find(unit);
    if (at == std::string::npos)
        return result;
    result.erase(at, unit.size());
    // For example, "100 ms" with the unit "ms" becomes "100"; text without the unit keeps its
    // blanks.
    std::erase(result, ' ');
    return result;
}

// The decimal conversion of the text (leading digits count; not a number gives 0), unless
// the text is the name of a defined value.
long numberFor(const std::string& text, const std::vector<NamedValue>& defined)
{
    // An exactly matching defined name takes precedence over a number.
    for (const NamedValue& value : defined)
        if (value.name == text)
            return value.number;
    return std::strtol(text.c_str(), nullptr, 10);
}

void appendIntoOrder(std::vector<uint8_t>& out, uint32_t value, int width, ByteOrder order)
{
    // Width 1 keeps the low byte and width 2 the low 16 bits; any other width writes four bytes.
    if (width == 1)
        out.push_back(static_cast<uint8_t>(value & 0xFF));
    else if (width == 2)
        appendU16(out, static_cast<uint16_t>(value & 0xFFFF), order);
    else
        appendU32(out, value, order);
}

// Reads numbers separated by one character, as "%d.%d.%d.%d" or "%x-%x-..." would: reading
// stops at the first number or separator that is missing, leaving the rest 0.
template <size_t N>
void scanNumbers(const std::string& text, char separator, int base, long (&parts)[N])
{
    const char* at = text.c_str();
    for (size_t i = 0; i < N; ++i) {
        if (i > 0) {
            if (*at != separator)
                return;
            ++at;
        }
        char* end = nullptr;
        // strtol skips leading blanks and takes a sign. For example, "10.0.x.5" leaves the parts
        // as 10, 0, 0, 0.
        const long value = std::strtol(at, &end, base);
        if (end == at)
            return;
        parts[i] = value;
        at = end;
    }
}

void encodeIp(std::vector<uint8_t>& out, const std::string& text, ByteOrder order)
{
    long parts[4] = {0, 0, 0, 0};
    scanNumbers(text, '.', 10, parts);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(parts[order == ByteOrder::Big ? i : 3 - i] & 0xFF));
}

void encodeMac(std::vector<uint8_t>& out, const std::string& text)
{
    long parts[6] = {0, 0, 0, 0, 0, 0};
    scanNumbers(text, '-', 16, parts);
    for (long part : parts)
        out.push_back(static_cast<uint8_t>(part & 0xFF));
    // After the six address bytes, zeros pad the value to kMacAdvance bytes.
    out.insert(out.end(), ValueCodec::kMacAdvance - 6, 0);
}

void encodeString(std::vector<uint8_t>& out, const std::string& text, int32_t size)
{
    const size_t width = static_cast<size_t>(std::max(size, 0));
    // The text is cut at, or padded with zeros to, the record size, so "ab" with size 4 gives 61
    // 62 00 00.
    for (size_t i = 0; i < width; ++i)
        out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

void encodeFlag(std::vector<uint8_t>& out, const std::string& text, int32_t size, const ValueNames& names,
                ByteOrder order)
{
    // For any other width, and for an unmatched name, no value bytes follow the size prefix.
    if (size != 1 && size != 2 && size != 4)
        return;
    for (const NamedValue& value : names.enumeration)
        if (value.name == text) {
            appendIntoOrder(out, static_cast<uint32_t>(value.number), size, order);
            return;
        }
}

void encodeFloat(std::vector<uint8_t>& out, const std::string& text, ByteOrder order)
{
    // Text that is not a number gives 0.0.
    const float value = std::strtof(text.c_str(), nullptr);
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    appendU32(out, bits, order);
}

bool isDefinedName(const std::string& text, const std::vector<NamedValue>& defined)
{
    return std::any_of(defined.begin(), defined.end(), [&](const NamedValue& value) { return value.name == text; });
}

// The whole text as a decimal number.
std::optional<long long> wholeNumber(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Leading blanks, trailing characters and overflow are all rejected, so "-3" passes while " 5"
    // and "5x" do not.
    if (errno != 0 || *end != '\0' || std::isspace(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    return value;
}

// Every part a number in the base, at most max, separated by the separator, nothing else.
bool isSeparatedNumbers(const std::string& text, char separator, size_t count, int base, long max)
{
    size_t start = 0;
    for (size_t part = 0; part < count; ++part) {
        // The last part runs to the end of the text, and each part must have 1 to 3 characters. So
        // "1.2.3" fails at the missing fourth separator, and in "1.2.3.4.5" the last part holds a
        // dot.
        const size_t end = part + 1 < count ? text.find(separator, start) : text.size();
        if (end == std::string::npos || end == start || end - start > 3)
            return false;
        for (size_t i = start; i < end; ++i)
            if (!(base == 16 ? std::isxdigit(static_cast<unsigned char>(text[i]))
                             : std::isdigit(static_cast<unsigned char>(text[i]))))
                return false;
        // Three digits can still exceed the maximum: "300" fails at 255, and so does hex "fff"
        // (4095).
        if (std::strtol(text.substr(start, end - start).c_str(), nullptr, base) > max)
            return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> numberProblem(const std::string& text, const std::vector<NamedValue>& defined,
                                         long long lowest, long long highest)
{
    if (isDefinedName(text, defined))
        return std::nullopt;
    const auto number = wholeNumber(text);
    if (number && *number >= lowest && *number <= highest)
        return std::nullopt;
    // For example: a whole number from 0 to 255, "Off", "On".
    std::string accepted = "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest);
    for (const NamedValue& value : defined)
        accepted += ", \"" + value.name + "\"";
    return accepted;
}

std::optional<std::string> acceptedForm(const std::string& value, const ParameterRecord& record, const ValueNames& names)
{
    switch (valueTypeFor(record.typeName)) {
    // The ranges the decoder reads back: a negative number in a field read as unsigned would
    // come back as a large one.
    case ValueType::Char:
    case ValueType::UnsignedChar:
        return numberProblem(value, names.defined, 0, 255);
    case ValueType::Int:
    case ValueType::UnsignedInt:
        return numberProblem(value, names.defined, 0, 65535);
    case ValueType::Long:
        return numberProblem(value, names.defined, INT32_MIN, INT32_MAX);
    case ValueType::UnsignedLong:
        // UINT32_MAX fits in long long, so the full unsigned range can be checked.
        return numberProblem(value, names.defined, 0, UINT32_MAX);
    case ValueType::Flag: {
        if (isDefinedName(value, names.enumeration))
            return std::nullopt;
        std::string accepted = "one of";
        for (const NamedValue& choice : names.enumeration)
            accepted += (accepted.size() > 6 ? ", \"" : " \"") + choice.name + "\"";
        return accepted;
    }
    case ValueType::Float: {
        char* end = nullptr;
        // The whole text must parse: "1.5" passes, while "1.5x" and an empty text fail.
        std::strtof(value.c_str(), &end);
        if (!value.empty() && *end == '\0')
            return std::nullopt;
        return std::string("a number");
    }
    case ValueType::Ip:
        if (isSeparatedNumbers(value, '.', 4, 10, 255))
            return std::nullopt;
        return std::string("an IP address: four numbers from 0 to 255 separated by dots");
    case ValueType::Mac:
        if (isSeparatedNumbers(value, '-', 6, 16, 255))
            return std::nullopt;
        return std::string("a MAC address: six hexadecimal bytes separated by \"-\"");
    default:
        // Strings, pointer types and unlisted names accept any text.
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> ValueCodec::entryProblem(std::string_view text, const ParameterRecord& record,
                                                    const ValueNames& names)
{
    // The text is stripped just as encode strips it, so the checked text is the one that would be
    // encoded.
    const std::string value = strippedText(text, record.unit);
    const auto accepted = acceptedForm(value, record, names);
    if (!accepted)
        return std::nullopt;
    // For example: Speed (1.2.3) takes a whole number from 0 to 65535; "abc" cannot be stored.
    return record.label + " (" + record.identifier + ") takes " + *accepted + "; \"" + value +
           "\" cannot be stored.";
}

std::string ValueCodec::decode(std::span<const uint8_t> bytes, const ParameterRecord& record, const ValueNames& names,
                               ByteOrder order)
{
    std::string text = decodeBare(bytes, record, names, order);
    // decode puts two blanks before the unit, and strippedText removes both the unit and the
    // blanks, so "100  ms" encodes as 100.
    if (!record.unit.empty())
        text += "  " + record.unit;
    return text;
}

void ValueCodec::encode(std::vector<uint8_t>& out, std::string_view text, const ParameterRecord& record,
                        const ValueNames& names, ByteOrder order)
{
    const std::string value = strippedText(text, record.unit);
    // The size prefix is clamped to 0 to 65535 and written for every type, including those that
    // append no value.
    appendU16(out, static_cast<uint16_t>(std::clamp(record.size, 0, 0xFFFF)), order);
    switch (valueTypeFor(record.typeName)) {
    case ValueType::Char:
    case ValueType::UnsignedChar:
        // numberFor may return any long, and only the low byte is kept, so 300 is sent as 44.
        appendIntoOrder(out, static_cast<uint32_t>(numberFor(value, names.defined)), 1, order);
        break;
    case ValueType::Int:
    case ValueType::UnsignedInt:
        appendIntoOrder(out, static_cast<uint32_t>(numberFor(value, names.defined)), 2, order);
        break;
    case ValueType::Long:
    case ValueType::UnsignedLong:
        appendIntoOrder(out, static_cast<uint32_t>(numberFor(value, names.defined)), 4, order);
        break;
    case ValueType::Flag:
        encodeFlag(out, value, record.size, names, order);
        break;
    case ValueType::String:
    case ValueType::UnsignedString:
        encodeString(out, value, record.size);
        break;
    case ValueType::Float:
        encodeFloat(out, value, order);
        break;
    case ValueType::Ip:
        encodeIp(out, value, order);
        break;
    case ValueType::Mac:
        encodeMac(out, value);
        break;
    default:
        break;
    }
}

}  // namespace quenda
