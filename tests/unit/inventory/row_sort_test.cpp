/*
 * Tests quickSortRows, which sorts an inclusive index range in place without seeing the rows: it
 * reads keys through one callback and moves rows only through the swap callback, so whatever the
 * caller swaps travels with its key. sortRows wraps a vector of Row in the two callbacks, and the
 * tests compare the resulting key order with std::sort.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "inventory/row_sort.h"

namespace quenda {
namespace {

struct Row {
    std::string key;
    int id;
};

// The range is inclusive, so an empty vector is passed as 0 to -1.
void sortRows(std::vector<Row>& rows, bool ascending)
{
    quickSortRows(0, static_cast<int>(rows.size()) - 1, ascending,
                  [&rows](int i) -> const std::string& { return rows[static_cast<size_t>(i)].key; },
                  [&rows](int a, int b) { std::swap(rows[static_cast<size_t>(a)], rows[static_cast<size_t>(b)]); });
}

std::vector<std::string> keys(const std::vector<Row>& rows)
{
    std::vector<std::string> result;
    for (const Row& row : rows)
        result.push_back(row.key);
    return result;
}

TEST(RowSort, ComparesBytesSoTenComesBeforeNine)
{
    std::vector<Row> rows{{"10.0.0.9", 0}, {"10.0.0.10", 1}, {"10.0.0.1", 2}, {"B", 3}, {"a", 4}};
    sortRows(rows, true);
    EXPECT_EQ(keys(rows), (std::vector<std::string>{"10.0.0.1", "10.0.0.10", "10.0.0.9", "B", "a"}));
    sortRows(rows, false);
    EXPECT_EQ(keys(rows), (std::vector<std::string>{"a", "B", "10.0.0.9", "10.0.0.10", "10.0.0.1"}));
}

TEST(RowSort, RowsMoveWholeWithTheirKey)
{
    // Each id follows its key: "a" carried id 1, so id 1 ends up first.
    std::vector<Row> rows{{"c", 0}, {"a", 1}, {"b", 2}};
    sortRows(rows, true);
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[1].id, 2);
    EXPECT_EQ(rows[2].id, 0);
}

TEST(RowSort, OrdersLikeAStableReferenceOnRandomInput)
{
    // The fixed seed 7 makes every run the same; up to 39 rows with keys of one to three copies of
    // a letter from a to d give only 12 distinct keys, so duplicates are common, and only the key
    // order is compared. Each round sorts ascending and then descending on the same rows.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<Row> rows(random() % 40);
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] = {std::string(1 + random() % 3, static_cast<char>('a' + random() % 4)), static_cast<int>(i)};
        for (bool ascending : {true, false}) {
            std::vector<std::string> expected = keys(rows);
            std::sort(expected.begin(), expected.end());
            if (!ascending)
                std::reverse(expected.begin(), expected.end());
            sortRows(rows, ascending);
            ASSERT_EQ(keys(rows), expected);
        }
    }
}

TEST(RowSort, EmptyAndSingleRangesAreLeftAlone)
{
    std::vector<Row> none;
    // An empty range must not fail, and a single row keeps its key.
    sortRows(none, true);
    std::vector<Row> one{{"x", 0}};
    sortRows(one, true);
    EXPECT_EQ(one[0].key, "x");
}

}  // namespace
}  // namespace quenda
