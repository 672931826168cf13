/*
 * Keeps a fixed table of product capabilities looked up by exact product id text, and the oldest
 * monitor-capable firmware for each monitor generation. An id with no entry gets one that sets
 * only the id.
 */
#include "config/product_capabilities.h"

#include <array>

namespace quenda {

namespace {

// Short aliases keep each table row on one line.
constexpr auto kFirst = MonitorGeneration::First;
constexpr auto kSecond = MonitorGeneration::Second;

// productId, web, ssh, monitor, detail configuration
constexpr std::array<ProductCapabilities, 12> kProducts{{
    {"50", true, true, kFirst, true},
    {"51", true, false, MonitorGeneration::None, false},
    {"52", true, true, kFirst, true},
    {"54", true, true, kFirst, true},
    {"55", true, true, kFirst, true},
    {"80", true, true, kFirst, true},
    {"81", true, true, kFirst, true},
    {"82", true, true, kFirst, true},
    {"90", true, true, kSecond, true},
    {"91", false, false, kSecond, true},
    {"92", false, false, kSecond, true},
    {"93", false, false, kSecond, true},
}};

}  // namespace

ProductCapabilities capabilitiesOf(std::string_view productId)
{
    // Linear search by exact text, so "5" or "050" match no entry.
    for (const ProductCapabilities& product : kProducts)
        if (product.productId == productId)
            return product;
    // Only the id is set, so web, ssh and detail configuration stay false and the monitor stays
    // None.
    return ProductCapabilities{productId};
}

FirmwareVersion monitorMinimumFirmware(MonitorGeneration generation)
{
    // None and First both give 1.3.1; only Second gives 1.1.2.
    return generation == MonitorGeneration::Second ? FirmwareVersion{1, 1, 2} : FirmwareVersion{1, 3, 1};
}

}  // namespace quenda
