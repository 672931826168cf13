/*
 * Tests portFilterEntries, which turns a port count text into the entries of a port filter list:
 * "All ports" first, then one "/Port/N" entry for each port.
 */
#include <gtest/gtest.h>

#include "inventory/port_filter_entries.h"

namespace quenda {
namespace {

TEST(PortFilterEntries, OneEntryPerPortAfterAllPorts)
{
    using Entries = std::vector<std::string>;
    EXPECT_EQ(portFilterEntries("4"), (Entries{"All ports", "/Port/1", "/Port/2", "/Port/3", "/Port/4"}));
    EXPECT_EQ(portFilterEntries("1"), (Entries{"All ports", "/Port/1"}));
    // Empty, zero, negative or non-numeric counts give only the "All ports" entry.
    for (const char* none : {"", "0", "-2", "x"})
        EXPECT_EQ(portFilterEntries(none), (Entries{"All ports"})) << none;
}

TEST(PortFilterEntries, ADamagedPortCountIsBounded)
{
    // A huge count is capped at kMaxPortFilterPorts port entries, plus one for "All ports".
    EXPECT_EQ(portFilterEntries("99999999999999").size(), static_cast<size_t>(kMaxPortFilterPorts) + 1);
}

}  // namespace
}  // namespace quenda
