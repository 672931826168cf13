/*
 * Parses an IPv4 sweep range written as one address, "a.b.c.d-e.f.g.h" or "a.b.c.d/n" into an
 * AddressRange of first and last host-order addresses, and turns addresses back into dotted text.
 * parseAddressRange trims and length-checks the input, hands slash text to parseCidr, and
 * otherwise parses one or two addresses with parseAddress. Both range forms end in checkedRange,
 * which rejects reversed ranges and more than kMaxAddresses; a single address becomes a
 * one-address range directly. Every failure returns no range and a message quoting at most 24
 * characters of the faulty text.
 */
#include "discovery/address_range.h"

#include <cctype>

namespace quenda {

namespace {

constexpr size_t kMaxAddressChars = 15;  // "255.255.255.255"
constexpr size_t kMaxShownChars = 24;    // of a faulty text quoted in a message

// Longer text is cut to its first 24 characters followed by "...".
std::string quoted(std::string_view text)
{
    if (text.size() > kMaxShownChars)
        return "\"" + std::string(text.substr(0, kMaxShownChars)) + "...\"";
    return "\"" + std::string(text) + "\"";
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool allDigits(std::string_view text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    // Empty text is not digits, so "1..2.3" fails at its empty octet.
    return !text.empty();
}

// One address of four decimal octets; the reason in error otherwise.
std::optional<uint32_t> parseAddress(std::string_view text, std::string& error)
{
    if (text.size() > kMaxAddressChars) {
        error = "address too long: " + quoted(text) + " (at most 15 characters, a.b.c.d)";
        return std::nullopt;
    }
    uint32_t address = 0;
    std::string_view rest = text;
    for (int part = 0; part < 4; ++part) {
        // The first three octets end at a dot, the fourth runs to the end, so "1.2.3.4.5" yields
        // the octet "4.5", which the digit check rejects.
        const size_t dot = part < 3 ? rest.find('.') : rest.size();
        if (dot == std::string_view::npos) {
            error = "bad address " + quoted(text) + ": it needs four octets a.b.c.d";
            return std::nullopt;
        }
        const std::string_view octet = rest.substr(0, dot);
        // At most three digits keeps the value below 1000, so the sum cannot overflow before the
        // 255 check; "012" is accepted as 12.
        if (!allDigits(octet) || octet.size() > 3) {
            error = "bad octet " + quoted(octet) + " in " + quoted(text) + ": each octet is a number from 0 to 255";
            return std::nullopt;
        }
        uint32_t value = 0;
        for (char c : octet)
            value = value * 10 + static_cast<uint32_t>(c - '0');
        if (value > 255) {
            error = "bad octet " + quoted(octet) + " in " + quoted(text) + ": each octet is a number from 0 to 255";
            return std::nullopt;
        }
        address = (address << 8) | value;
        rest.remove_prefix(part < 3 ? dot + 1 : dot);
    }
    return address;
}

AddressRangeParse failure(std::string error)
{
    return {std::nullopt, std::move(error)};
}

// 64-bit arithmetic lets last - first + 1 reach 2^32 for the whole address space without
// overflowing.
AddressRangeParse checkedRange(uint64_t first, uint64_t last, std::string_view text)
{
    if (first > last)
        return failure("reversed range " + quoted(text) + ": " + ipv4AddressText(static_cast<uint32_t>(first)) +
                       " comes after " + ipv4AddressText(static_cast<uint32_t>(last)));
    const uint64_t count = last - first + 1;
    if (count > AddressRange::kMaxAddresses)
        return failure("too many addresses: " + quoted(text) + " holds " + std::to_string(count) +
                       ", at most 4096 are swept at once");
    return {AddressRange{static_cast<uint32_t>(first), static_cast<uint32_t>(last)}, {}};
}

AddressRangeParse parseCidr(std::string_view text, size_t slash)
{
    std::string error;
    const auto base = parseAddress(trimmed(text.substr(0, slash)), error);
    if (!base)
        return failure(error);
    const std::string_view prefixText = trimmed(text.substr(slash + 1));
    // allDigits fails first on empty or non-digit text and the length test on more than two
    // digits, so stoi only ever sees at most "99".
    if (!allDigits(prefixText) || prefixText.size() > 2 || std::stoi(std::string(prefixText)) > 32)
        return failure("bad prefix length " + quoted(prefixText) + " in " + quoted(text) +
                       ": it is a number from 0 to 32");
    const int prefix = std::stoi(std::string(prefixText));
    const uint64_t size = uint64_t{1} << (32 - prefix);
    // Clearing the bits below the prefix ignores any host bits written in the base address.
    const uint64_t first = *base & ~(size - 1);
    return checkedRange(first, first + size - 1, text);
}

}  // namespace

std::string AddressRange::addressText(uint32_t index) const
{
    // Index 0 is first, so an index counts addresses from the start of the range.
    return ipv4AddressText(first + index);
}

std::string ipv4AddressText(uint32_t address)
{
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

AddressRangeParse parseAddressRange(std::string_view input)
{
    const std::string_view text = trimmed(input);
    if (text.empty())
        return failure("no address range given (a.b.c.d-e.f.g.h or a.b.c.d/n)");
    // Two addresses, a prefix and the blanks around them fit in far fewer characters.
    if (text.size() > 2 * kMaxAddressChars + 8)
        return failure("address range too long: " + quoted(text) + " (a.b.c.d-e.f.g.h or a.b.c.d/n)");
    // A slash anywhere makes the text CIDR, even with a dash in it; the dash then makes the base
    // address fail to parse.
    if (const size_t slash = text.find('/'); slash != std::string_view::npos)
        return parseCidr(text, slash);
    std::string error;
    const size_t dash = text.find('-');
    // Without a dash, substr(0, npos) takes the whole text as the only address.
    const auto first = parseAddress(trimmed(text.substr(0, dash)), error);
    if (!first)
        return failure(error);
    // A single address is a range of one, so it skips the order and count checks.
    if (dash == std::string_view::npos)
        return {AddressRange{*first, *first}, {}};
    const auto last = parseAddress(trimmed(text.substr(dash + 1)), error);
    if (!last)
        return failure(error);
    return checkedRange(*first, *last, text);
}

}  // namespace quenda
