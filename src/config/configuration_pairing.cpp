/*
 * Pairs each value of a saved configuration with a shown display row through parameter keys rather
 * than through row numbers. The keys of the saved rows come either from the file's own key section
 * or, when it has none, from the lists the filters can show that could have written the file. The
 * shown keys are then mapped to display rows, and each value whose key is shown yields one pair,
 * in file order. When the keys cannot be settled, only `problem` is filled and the pairs stay
 * empty.
 */
#include "config/configuration_pairing.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace quenda {

namespace {

using RowKeys = std::map<int, std::string>;

// The file's own key problem comes first; after that, a row given two keys, a key given to two
// rows, or a value row with no key each refuses the whole file.
std::optional<RowKeys> keysFromSection(const SavedConfiguration& saved, std::string& problem)
{
    if (!saved.keyProblem.empty()) {
        problem = saved.keyProblem;
        return std::nullopt;
    }
    RowKeys keys;
    std::set<std::string> seen;
    for (const SavedKey& entry : saved.keys) {
        if (!keys.emplace(entry.row, entry.key).second) {
            problem = "row " + std::to_string(entry.row) + " is given two parameter keys";
            return std::nullopt;
        }
        if (!seen.insert(entry.key).second) {
            problem = "parameter key " + entry.key + " is given to two rows";
            return std::nullopt;
        }
    }
    for (const SavedValue& value : saved.values)
        if (!keys.contains(value.row)) {
            problem = "row " + std::to_string(value.row) + " names no parameter key";
            return std::nullopt;
        }
    return keys;
}

std::string shownKey(const std::string& key)
{
    return key.empty() ? "none" : key;
}

// Whether the rows are 0 .. N-1, each at least once, as Save numbers them.
bool numberedAsSaved(const SavedConfiguration& saved, size_t& rows)
{
    // `end` is one past the highest row: rows {0,2,1,2} give end 3 with all present, so rows = 3
    // and true; rows {0,2} also give end 3 but row 1 is missing, so false.
    int end = 0;
    for (const SavedValue& value : saved.values) {
        if (value.row < 0)
            return false;
        end = std::max(end, value.row + 1);
    }
    std::vector<bool> present(static_cast<size_t>(end), false);
    for (const SavedValue& value : saved.values)
        present[static_cast<size_t>(value.row)] = true;
    rows = present.size();
    return std::find(present.begin(), present.end(), false) == present.end();
}

std::optional<RowKeys> keysFromLists(const SavedConfiguration& saved, std::span<const ListKeys> lists,
                                     std::string& problem)
{
    // Only lists whose Save would write exactly `rows` rows are candidate writers. If the file is
    // not numbered 0..N-1, or no list matches, every list is a candidate.
    std::vector<const ListKeys*> writers;
    size_t rows = 0;
    if (numberedAsSaved(saved, rows))
        for (const ListKeys& list : lists)
            if (list.savedRows == rows)
                writers.push_back(&list);
    if (writers.empty())
        for (const ListKeys& list : lists)
            writers.push_back(&list);
    RowKeys keys;
    for (const SavedValue& value : saved.values) {
        std::optional<std::string> agreed;
        for (const ListKeys* list : writers) {
            // A row past the end of a list counts as an empty key, so one writer with no key and
            // another with a key for the same row also disagree.
            const bool has = value.row >= 0 && static_cast<size_t>(value.row) < list->keys.size();
            const std::string key = has ? list->keys[static_cast<size_t>(value.row)] : std::string();
            if (agreed && *agreed != key) {
                problem = "it names no parameter keys and row " + std::to_string(value.row) +
                          " may stand for different parameters of this device (" + shownKey(*agreed) + ", " + shownKey(key) +
                          ") depending on the list shown when saving";
                return std::nullopt;
            }
            agreed = key;
        }
        // Rows that every candidate writer leaves without a key get no entry, so their values are
        // never paired.
        if (agreed && !agreed->empty())
            keys.emplace(value.row, *agreed);
    }
    return keys;
}

}  // namespace

RowPairing pairSavedRows(const SavedConfiguration& saved, std::span<const std::string> shownKeys,
                         std::span<const ListKeys> lists)
{
    RowPairing pairing;
    const auto keys = saved.hasKeySection ? keysFromSection(saved, pairing.problem)
                                          : keysFromLists(saved, lists, pairing.problem);
    if (!keys)
        return pairing;
    // `emplace` keeps the first display row when two shown rows carry the same key.
    std::map<std::string, int> shownRows;
    for (size_t row = 0; row < shownKeys.size(); ++row)
        if (!shownKeys[row].empty())
            shownRows.emplace(shownKeys[row], static_cast<int>(row));
    // Values whose row has no key, or whose key is not among the shown rows, are skipped.
    for (size_t index = 0; index < saved.values.size(); ++index) {
        const auto key = keys->find(saved.values[index].row);
        if (key == keys->end())
            continue;
        const auto shown = shownRows.find(key->second);
        if (shown != shownRows.end())
            pairing.pairs.push_back({shown->second, index});
    }
    return pairing;
}

}  // namespace quenda
