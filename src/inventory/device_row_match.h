#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/device_row.h"

namespace quenda {

// What a text typed into the device list's filter box asks for: rows holding it, in any letter
// case, anywhere in one of the searched columns. Blanks around it do not count; an empty text
// asks for every row.
class DeviceRowMatch final {
public:
    explicit DeviceRowMatch(std::string_view typed);

    bool matchesEverything() const { return m_needle.empty(); }
    // True when one of the columns of the row holds the text.
    bool matches(const DeviceRow& row, std::span<const int> columns) const;
    bool matches(std::string_view field) const;

private:
    std::string m_needle;  // lower case
};

}  // namespace quenda
