#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace quenda {

// Appends the text with every CR removed: records are stored with CR LF line ends and
// printed with LF. Copies the runs between CRs whole.
inline void appendWithoutCarriageReturns(std::string& out, std::string_view text)
{
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (at < end) {
        const auto* cr = static_cast<const char*>(std::memchr(at, '\r', static_cast<size_t>(end - at)));
        const char* runEnd = cr ? cr : end;
        out.append(at, static_cast<size_t>(runEnd - at));
        at = cr ? cr + 1 : end;
    }
}

inline std::string withoutCarriageReturns(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    appendWithoutCarriageReturns(result, text);
    return result;
}

}  // namespace quenda
