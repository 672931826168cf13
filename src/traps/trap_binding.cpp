/*
 * Builders for TrapValue that set the syntax code and only the field that syntax uses, plus
 * conversion of object identifiers between sub-identifier lists and dotted text.
 */
#include "traps/trap_binding.h"

#include <charconv>

namespace quenda {

TrapValue integerValue(int64_t value)
{
    TrapValue result;
    result.syntax = static_cast<uint8_t>(SmiSyntax::Integer32);
    result.integer = value;
    return result;
}

TrapValue unsignedValue(SmiSyntax syntax, uint64_t value)
{
    TrapValue result;
    result.syntax = static_cast<uint8_t>(syntax);
    result.unsignedValue = value;
    return result;
}

TrapValue octetValue(SmiSyntax syntax, std::string octets)
{
    TrapValue result;
    result.syntax = static_cast<uint8_t>(syntax);
    result.octets = std::move(octets);
    return result;
}

TrapValue oidValue(const std::vector<uint32_t>& subIdentifiers)
{
    TrapValue result;
    result.syntax = static_cast<uint8_t>(SmiSyntax::ObjectIdentifier);
    result.subIdentifiers = subIdentifiers;
    return result;
}

// Reads dot-separated decimal numbers and stops at the first one that does not parse or does not
// fit 32 bits, keeping what came before; "1.3.x.5" gives 1.3, a trailing dot is ignored and ""
// gives no sub-identifiers.
TrapValue oidValue(const std::string& dotted)
{
    std::vector<uint32_t> parts;
    const char* position = dotted.data();
    const char* end = dotted.data() + dotted.size();
    while (position < end) {
        uint32_t part = 0;
        const auto [next, error] = std::from_chars(position, end, part);
        if (error != std::errc())
            break;
        parts.push_back(part);
        position = next < end && *next == '.' ? next + 1 : next;
        // The loop ends when the last number reaches the end of the text. If a number ends on
        // anything but a dot, position stays on that character and the next from_chars fails
        // there.
        if (next == end)
            break;
    }
    return oidValue(parts);
}

TrapValue emptyValue(SmiSyntax syntax)
{
    TrapValue result;
    result.syntax = static_cast<uint8_t>(syntax);
    return result;
}

std::string dottedOid(const std::vector<uint32_t>& subIdentifiers)
{
    std::string text;
    // Reserves four characters per sub-identifier; longer numbers just grow the string.
    text.reserve(subIdentifiers.size() * 4);
    for (size_t i = 0; i < subIdentifiers.size(); ++i) {
        if (i > 0)
            text += '.';
        text += std::to_string(subIdentifiers[i]);
    }
    return text;
}

}  // namespace quenda
