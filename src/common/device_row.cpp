/*
 * Maps a product id's exact text to a port count; "1" or " 01" give empty text.
 */
#include "common/device_row.h"

namespace quenda {

std::string portCountForProductId(std::string_view productId)
{
    if (productId == "01")
        return "4";
    if (productId == "02")
        return "2";
    if (productId == "03")
        return "1";
    return {};
}

}  // namespace quenda
