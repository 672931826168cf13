#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenda {

// A saved configuration (".CNF"): a header naming the device index, product id and firmware
// version, then one "[row]\t value" line per row of the configuration list, values as shown
// (blanks as "_", an empty value as "<none>"). After the last row line a "<parameter keys>"
// line starts a section of "row key" lines naming the parameter of each row, so that the rows
// can be paired with their parameters whatever the list showed when saving; a reader that
// stops at the first line without a row number never sees it.
struct SavedRow {
    std::string value;      // the "Value" cell
    std::string parameter;  // the "parameter" cell; the first empty one ends the file
    std::string key{};      // the row's parameter identifier; the section is written only when every row has one
};

struct SavedKey {
    int row = 0;
    std::string key;
    bool operator==(const SavedKey&) const = default;
};

struct SavedValue {
    int row = 0;
    std::string value;   // blanks restored; empty for "<none>"
    bool none = false;   // the file said "<none>"
    bool cut = false;    // the file's value was longer than kSavedValueLength and was cut
};

struct SavedConfiguration {
    std::string productId;
    std::string version;
    std::vector<SavedValue> values;
    bool hasKeySection = false;
    std::vector<SavedKey> keys;
    // Why the key section cannot be read; empty when it can (or there is none).
    std::string keyProblem;
};

inline constexpr std::string_view kSavedKeySection = "<parameter keys>";

inline constexpr std::string_view kConfigurationExtension = ".CNF";
inline constexpr size_t kSavedHeaderTokenLength = 31;
inline constexpr size_t kSavedValueLength = 49;

std::string writeSavedConfiguration(int deviceIndex, std::string_view productId, std::string_view version,
                                    const std::vector<SavedRow>& rows);
// The path with ".CNF" appended when the file's own name has no "." (a "." in a folder name is
// no extension).
std::string withConfigurationExtension(const std::string& path);
// nullopt when the header cannot be read. Value lines are read until one has no row number.
std::optional<SavedConfiguration> readSavedConfiguration(std::string_view text);

}  // namespace quenda
