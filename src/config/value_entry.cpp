/*
 * Builds the text a row shows once a typed value is committed, with the row's unit after two
 * blanks.
 */
#include "config/value_entry.h"

namespace quenda {

std::string committedValueText(std::string_view typed, std::string_view unit)
{
    if (unit.empty())
        return std::string(typed);
    // Anything after the first blank is dropped before the unit is added.
    const size_t blank = typed.find(' ');
    std::string text(blank == std::string_view::npos ? typed : typed.substr(0, blank));
    text.append("  ").append(unit);
    return text;
}

}  // namespace quenda
