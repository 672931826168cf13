#pragma once

#include <string>
#include <string_view>

#include "traps/trap_log_stream.h"

namespace quenda {

// Appends the text with every CR removed: records are stored with CR LF line ends and
// printed with LF.
inline void appendWithoutCarriageReturns(std::string& out, std::string_view text)
{
    const size_t start = out.size();
    out.resize(start + text.size());
    out.resize(start + copyWithoutCarriageReturns(text, out.data() + start));
}

}  // namespace quenda
