#pragma once

#include <optional>
#include <string_view>

namespace quenda {

// Product and firmware version of a device, the key of a parameter model slot.
struct DefinitionKey {
    static constexpr int kProductIds = 100;
    static constexpr int kMajors = 20;
    static constexpr int kMinors = 30;
    static constexpr int kKeyCount = kProductIds * kMajors * kMinors;

    int productId = 0;
    int major = 0;
    int minor = 0;

    // productId x 600 + major x 30 + minor; nullopt outside 0..99, 0..19, 0..29.
    std::optional<int> index() const;

    // The device table's texts: product id as "%02d" reads it (at most two digits), firmware
    // version as "%d.%d"; numbers that cannot be read count as 0.
    static DefinitionKey fromDeviceTexts(std::string_view productId, std::string_view firmware);
};

// The product id text read as "%02d" does: at most two characters, 0 when not a number.
int productIdNumber(std::string_view productId);

}  // namespace quenda
