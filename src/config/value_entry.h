#pragma once

#include <string>
#include <string_view>

namespace quenda {

// The text a typed value becomes when its entry is committed with Enter: for a row with a
// unit, the text up to its first blank, two blanks and the unit ("9600" -> "9600  bps");
// without a unit, the text as typed.
std::string committedValueText(std::string_view typed, std::string_view unit);

}  // namespace quenda
