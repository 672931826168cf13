#pragma once

#include <string>
#include <string_view>

namespace quenda {

// The text with every CR removed: records are stored with CR LF line ends and printed with LF.
inline std::string withoutCarriageReturns(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            result += c;
    return result;
}

}  // namespace quenda
