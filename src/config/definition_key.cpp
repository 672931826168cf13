/*
 * Turns a device's product id and firmware texts into a key, and turns the key into a flat slot
 * number that is refused when any part is out of range.
 */
#include "config/definition_key.h"

#include "common/token_reader.h"

namespace quenda {

std::optional<int> DefinitionKey::index() const
{
    if (productId < 0 || productId >= kProductIds || major < 0 || major >= kMajors || minor < 0 || minor >= kMinors)
        return std::nullopt;
    // For example, product 3 with firmware 2.5 gives 3 x 600 + 2 x 30 + 5 = 1865.
    return productId * kMajors * kMinors + major * kMinors + minor;
}

int productIdNumber(std::string_view productId)
{
    TokenReader reader(productId);
    return static_cast<int>(reader.nextIntOfWidth(2).value_or(0));
}

DefinitionKey DefinitionKey::fromDeviceTexts(std::string_view productId, std::string_view firmware)
{
    DefinitionKey key;
    key.productId = productIdNumber(productId);
    TokenReader reader(firmware);
    const auto major = reader.nextInt();
    if (major) {
        key.major = static_cast<int>(*major);
        // A version without a dot keeps minor 0, and text without a leading number keeps the key
        // at 0.0.
        if (reader.matchLiteral("."))
            key.minor = static_cast<int>(reader.nextInt().value_or(0));
    }
    return key;
}

}  // namespace quenda
