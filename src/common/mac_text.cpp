/*
 * Converts MAC addresses between six bytes and colon-separated text, and derives the upper-case
 * and dash forms used as store keys and file names.
 */
#include "common/mac_text.h"

#include <cctype>
#include <cstdio>

#include "common/hex_digit.h"

namespace quenda {

std::string macToText(const MacBytes& mac)
{
    // Seventeen characters plus the terminating zero; the hex digits come out lower-case.
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3],
                  mac[4], mac[5]);
    return text;
}

bool isWellFormedMac(std::string_view text)
{
    if (text.size() != 17)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Separators sit at indices 2, 5, 8, 11 and 14; a negative hexDigitValue rejects any other
        // position.
        const bool separator = i % 3 == 2;
        if (separator ? text[i] != ':' : hexDigitValue(text[i]) < 0)
            return false;
    }
    return true;
}

std::optional<MacBytes> macFromText(std::string_view text)
{
    if (!isWellFormedMac(text))
        return std::nullopt;
    MacBytes mac{};
    for (size_t i = 0; i < mac.size(); ++i)
        mac[i] = static_cast<uint8_t>(hexDigitValue(text[3 * i]) * 16 + hexDigitValue(text[3 * i + 1]));
    return mac;
}

std::string macForCredentials(std::string_view text)
{
    std::string upper(text);
    // The unsigned char cast keeps toupper defined for bytes above 127; the text is not checked to
    // be a MAC.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::string macForFileName(std::string_view text)
{
    std::string name(text);
    for (char& c : name)
        if (c == ':')
            c = '-';
    return name;
}

}  // namespace quenda
