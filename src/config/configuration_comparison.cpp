/*
 * Finds rows whose values differ, either between two live configurations compared row by row, or
 * between the live list and a saved file. For the saved file, each value is first put through the
 * file's own write-and-read round trip.
 */
#include "config/configuration_comparison.h"

#include <algorithm>

namespace quenda {

namespace {

// The value as reading it back from a saved configuration gives it.
std::string savedForm(const std::string& value)
{
    const auto saved = readSavedConfiguration(writeSavedConfiguration(0, "-", "-", {SavedRow{value, "-"}}));
    return saved && !saved->values.empty() ? saved->values.front().value : std::string();
}

// Identifier and parameter are always taken from the left row.
ValueDifference differenceAt(int row, const ComparedRow& left, std::string right)
{
    return {row, left.identifier, left.parameter, left.value, std::move(right)};
}

}  // namespace

bool isUnitIdentity(const ParameterRecord& record)
{
    return (record.classPath == "System" && record.label == "Device Name") ||
           (record.classPath == "Network" && record.label == "IP Address");
}

bool isComparedParameter(const ParameterRecord& record, AccessCode access)
{
    return access == AccessCode::ReadWrite && !record.identifier.empty() && !isUnitIdentity(record);
}

std::vector<ValueDifference> compareConfigurations(std::span<const ComparedRow> left,
                                                   std::span<const ComparedRow> right)
{
    std::vector<ValueDifference> differences;
    // Only the common prefix is compared. Rows must also agree on identifier, so a shifted list
    // reports nothing for the shifted rows.
    const size_t rows = std::min(left.size(), right.size());
    for (size_t row = 0; row < rows; ++row) {
        const ComparedRow& l = left[row];
        const ComparedRow& r = right[row];
        if (l.compared && r.compared && l.identifier == r.identifier && l.value != r.value)
            differences.push_back(differenceAt(static_cast<int>(row), l, r.value));
    }
    return differences;
}

std::vector<ValueDifference> compareWithSaved(std::span<const ComparedRow> rows, const SavedConfiguration& saved,
                                              const RowPairing& pairing)
{
    // A file may list a row twice; as in Load, the later value is the one that counts.
    std::vector<const std::string*> savedValues(rows.size(), nullptr);
    // Pairs pointing outside the shown rows are ignored. When a pair repeats a row, its value
    // overwrites the earlier pointer.
    for (const RowPairing::Pair& pair : pairing.pairs)
        if (pair.displayRow >= 0 && static_cast<size_t>(pair.displayRow) < rows.size())
            savedValues[static_cast<size_t>(pair.displayRow)] = &saved.values[pair.value].value;
    std::vector<ValueDifference> differences;
    for (size_t row = 0; row < rows.size(); ++row) {
        const std::string* value = savedValues[row];
        // Only the live side is converted, because the saved side is already in read-back form.
        if (value && rows[row].compared && savedForm(rows[row].value) != *value)
            differences.push_back(differenceAt(static_cast<int>(row), rows[row], *value));
    }
    return differences;
}

}  // namespace quenda
