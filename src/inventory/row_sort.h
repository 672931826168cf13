#pragma once

#include <string>
#include <string_view>

namespace quenda {

// Sorts rows [low, high] by a text key with a recursive quicksort: the pivot is the key of row
// (low + high) / 2; i runs up while its key is before the pivot, j down while its key is after
// it; rows whose keys differ are exchanged whole. Keys compare byte by byte, so "10.0.0.10"
// comes before "10.0.0.9". keyOf(row) gives a row's key; exchange(a, b) swaps two rows with
// everything that belongs to them.
template <typename KeyOf, typename Exchange>
void quickSortRows(int low, int high, bool ascending, const KeyOf& keyOf, const Exchange& exchange)
{
    if (low >= high)
        return;
    const std::string pivot(keyOf((low + high) / 2));
    const auto before = [ascending](std::string_view a, std::string_view b) { return ascending ? a < b : b < a; };
    int i = low;
    int j = high;
    while (i <= j) {
        while (before(keyOf(i), pivot))
            ++i;
        while (before(pivot, keyOf(j)))
            --j;
        if (i <= j) {
            if (keyOf(i) != keyOf(j))
                exchange(i, j);
            ++i;
            --j;
        }
    }
    if (low < j)
        quickSortRows(low, j, ascending, keyOf, exchange);
    if (i < high)
        quickSortRows(i, high, ascending, keyOf, exchange);
}

}  // namespace quenda
