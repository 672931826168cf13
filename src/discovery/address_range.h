#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quenda {

// A block of IPv4 addresses to sweep, first to last inclusive.
struct AddressRange {
    static constexpr uint32_t kMaxAddresses = 4096;

    uint32_t first = 0;
    uint32_t last = 0;

    uint32_t count() const { return last - first + 1; }
    // The address at index (0 is first) as dotted decimal text.
    std::string addressText(uint32_t index) const;

    bool operator==(const AddressRange&) const = default;
};

struct AddressRangeParse {
    std::optional<AddressRange> range;
    std::string error;  // why there is no range
};

// "a.b.c.d-e.f.g.h" (both ends included), CIDR "a.b.c.d/n" (every address of the block; bits
// below the prefix are ignored) or one address "a.b.c.d"; blanks around the text and around
// "-" are allowed. Octets are decimal, 1 to 3 digits. At most kMaxAddresses addresses.
AddressRangeParse parseAddressRange(std::string_view text);

// Dotted decimal text of an address.
std::string ipv4AddressText(uint32_t address);

}  // namespace quenda
