// Address ranges come from the command line and the Quick Connect dialog: any text must give a
// range of at most 4096 addresses or a message, and a range must read back from its own ends.
#include <cstdint>
#include <string>
#include <string_view>

#include "discovery/address_range.h"
#include "fuzz_check.h"

using quenda::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quenda;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const AddressRangeParse parsed = parseAddressRange(text);
    if (!parsed.range) {
        check(!parsed.error.empty());
        check(parsed.error.size() < 200);
        return 0;
    }
    const AddressRange& range = *parsed.range;
    check(range.first <= range.last);
    check(range.count() >= 1 && range.count() <= AddressRange::kMaxAddresses);
    const std::string ends = range.addressText(0) + "-" + range.addressText(range.count() - 1);
    check(parseAddressRange(ends).range == range);
    return 0;
}
