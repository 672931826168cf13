#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/configuration_comparison.h"
#include "config/configuration_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto saved = quenda::readSavedConfiguration(text)) {
        std::vector<quenda::SavedRow> rows;
        for (const auto& value : saved->values)
            rows.push_back({value.value, "p"});
        quenda::readSavedConfiguration(quenda::writeSavedConfiguration(0, saved->productId, saved->version, rows));
        // The file's row numbers index the list being compared: a short list must not be overrun.
        std::vector<quenda::ComparedRow> list(rows.size() / 2);
        for (size_t i = 0; i < list.size(); ++i)
            list[i] = {std::to_string(i), "p", rows[i].value + "x", i % 3 != 0};
        quenda::compareWithSaved(list, *saved);
    }
    return 0;
}
