#pragma once

#include <span>
#include <string>
#include <vector>

#include "config/configuration_file.h"

namespace quenda {

// Which saved value belongs to which shown row. Rows of a saved configuration are numbered by
// their place in the list shown when saving, which may have been narrowed by another filter
// than the one shown now: each value is paired through its parameter's key instead.
struct RowPairing {
    struct Pair {
        int displayRow = 0;
        size_t value = 0;  // index into SavedConfiguration::values
    };
    std::vector<Pair> pairs;  // in file order; values of parameters not shown are left out
    // Why the file's rows cannot be paired with certainty; empty when they can. Nothing of a
    // file with a problem is to be applied or compared.
    std::string problem;

    bool ok() const { return problem.empty(); }
};

// The keys of one list the filters can show, in display order, and how many of its rows Save
// writes (up to the first row without a "parameter" cell).
struct ListKeys {
    std::vector<std::string> keys;
    size_t savedRows = 0;
};

// shownKeys: the key of every shown row in display order, empty for rows without one.
// lists: every list the device can show. A file without a key section is paired through the
// lists that could have written it (those of as many saved rows as the file numbers 0 to N-1;
// for a file not numbered so, every list): they must agree on the key of each of its rows.
RowPairing pairSavedRows(const SavedConfiguration& saved, std::span<const std::string> shownKeys,
                         std::span<const ListKeys> lists);

}  // namespace quenda
