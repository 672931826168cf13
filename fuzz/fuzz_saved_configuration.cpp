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
            rows.push_back({value.value, "p", std::to_string(value.row)});
        quenda::readSavedConfiguration(quenda::writeSavedConfiguration(0, saved->productId, saved->version, rows));
        // The file's rows are paired through their keys, or through the lists that could have
        // written them: a short list must not be overrun either way.
        std::vector<quenda::ComparedRow> list(rows.size() / 2);
        std::vector<std::string> shown;
        for (size_t i = 0; i < list.size(); ++i) {
            list[i] = {std::to_string(i), "p", rows[i].value + "x", i % 3 != 0};
            shown.push_back(list[i].identifier);
        }
        const std::vector<quenda::ListKeys> lists{{shown, shown.size()}, {{"a", "b"}, 1}};
        const quenda::RowPairing pairing = quenda::pairSavedRows(*saved, shown, lists);
        quenda::compareWithSaved(list, *saved, pairing);
    }
    return 0;
}
