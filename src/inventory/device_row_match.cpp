/*
 * Trims blanks from both ends of the typed filter text and stores it lowered once, so each match
 * only has to lower the field side while comparing. An empty needle matches any field and any row.
 * The row overload tries the listed columns in order, stops at the first hit, and treats column
 * numbers outside the shown range as no match.
 */
#include "inventory/device_row_match.h"

#include <algorithm>
#include <cctype>

namespace quenda {

namespace {

char lowered(char c)
{
    // The cast to unsigned char keeps bytes above 127, such as parts of UTF-8 text, from reaching
    // std::tolower as negative values, which it does not accept.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool isBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

DeviceRowMatch::DeviceRowMatch(std::string_view typed)
{
    while (!typed.empty() && isBlank(typed.front()))
        typed.remove_prefix(1);
    while (!typed.empty() && isBlank(typed.back()))
        typed.remove_suffix(1);
    m_needle.reserve(typed.size());
    std::transform(typed.begin(), typed.end(), std::back_inserter(m_needle), lowered);
}

bool DeviceRowMatch::matches(std::string_view field) const
{
    if (m_needle.empty())
        return true;
    // Field texts are short and the table small: a plain search that lowers as it compares
    // keeps every keystroke free of allocations.
    const auto found = std::search(field.begin(), field.end(), m_needle.begin(), m_needle.end(),
                                   [](char fieldChar, char needleChar) { return lowered(fieldChar) == needleChar; });
    return found != field.end();
}

bool DeviceRowMatch::matches(const DeviceRow& row, std::span<const int> columns) const
{
    if (m_needle.empty())
        return true;
    return std::any_of(columns.begin(), columns.end(), [&](int column) {
        return column >= 0 && column < kDeviceShownColumnCount && matches(row.shownText(column));
    });
}

}  // namespace quenda
