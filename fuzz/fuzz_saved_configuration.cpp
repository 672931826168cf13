#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/configuration_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto saved = quenda::readSavedConfiguration(text)) {
        std::vector<quenda::SavedRow> rows;
        for (const auto& value : saved->values)
            rows.push_back({value.value, "p"});
        quenda::readSavedConfiguration(quenda::writeSavedConfiguration(0, saved->productId, saved->version, rows));
    }
    return 0;
}
