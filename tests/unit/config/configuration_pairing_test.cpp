/*
 * Tests how the values of a saved configuration are paired with the rows on display. A file may
 * end with a key section that names each row's parameter key, and then values are paired by key. A
 * plain file is placed by the list layout its row numbers fit. The local helper renders a pairing
 * as "displayRow=value" items, or as "refused" or "unreadable", so each case reads as one string.
 */
#include <gtest/gtest.h>

#include "config/configuration_pairing.h"

using namespace quenda;

namespace {

using Keys = std::vector<std::string>;

// The display rows each file value is paired with, in file order; "refused" when it is refused.
std::string pairedRows(const std::string& fileText, const Keys& shown, const std::vector<ListKeys>& views)
{
    const auto saved = readSavedConfiguration(fileText);
    if (!saved)
        return "unreadable";
    // Each view holds the keys of a list in order and how many of its rows Save writes.
    const RowPairing pairing = pairSavedRows(*saved, shown, views);
    if (!pairing.ok())
        return "refused";
    std::string rows;
    for (const RowPairing::Pair& pair : pairing.pairs)
        rows += std::to_string(pair.displayRow) + "=" + saved->values[pair.value].value + " ";
    return rows;
}

// The full key list, then the System and Network lists, which are both parts of it, and an
// unrelated list of the same length as Network.
const Keys kAll{"1.0.1", "1.0.2", "3.0.1", "3.0.2", "3.0.3"};
const Keys kSystem{"1.0.1", "1.0.2"};
const Keys kNetwork{"3.0.1", "3.0.2", "3.0.3"};
const Keys kOther{"4.0.1", "4.0.2", "4.0.3"};

ListKeys list(const Keys& keys)
{
    // The whole list is written, so the count equals the number of keys.
    return {keys, keys.size()};
}

}  // namespace

TEST(ConfigurationPairing, WhatIsWrittenNamesEachRowsKeyAfterTheRows)
{
    const std::string text = writeSavedConfiguration(0, "QX200", "2.1",
                                                     {{"a", "A", "1.0.1"}, {"b b", "B", "1.0.2"}, {"x", "", "9.9"}});
    // The row without a parameter stops writing, as in the plain format; the keys then follow a
    // marker line as "index key" pairs.
    EXPECT_EQ(text, "0 \t QX200 \t 2.1 \n[0]\t a\n[1]\t b_b\n<parameter keys>\n0 1.0.1\n1 1.0.2\n");
    const auto saved = readSavedConfiguration(text);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->values.size(), 2u) << "the key section is no value row";
    EXPECT_TRUE(saved->hasKeySection);
    EXPECT_EQ(saved->keys, (std::vector<SavedKey>{{0, "1.0.1"}, {1, "1.0.2"}}));
    EXPECT_EQ(writeSavedConfiguration(0, "p", "v", {{"a", "A", "1.0.1"}, {"b", "B", ""}}), "0 \t p \t v \n[0]\t a\n[1]\t b\n")
        << "no section when a row has no key";
}

TEST(ConfigurationPairing, EachValueGoesToItsOwnParameter)
{
    const std::string header = "0 QX200 2.1\n";
    const std::string networkKeyed = header + "[0]\t n1\n[1]\t n2\n[2]\t n3\n<parameter keys>\n0 3.0.1\n1 3.0.2\n2 3.0.3\n";
    const std::string allKeyed = header + "[0]\t s1\n[1]\t s2\n[2]\t n1\n[3]\t n2\n[4]\t n3\n<parameter keys>\n"
                                          "0 1.0.1\n1 1.0.2\n2 3.0.1\n3 3.0.2\n4 3.0.3\n";
    const std::string networkPlain = header + "[0]\t n1\n[1]\t n2\n[2]\t n3\n";
    const std::string allPlain = header + "[0]\t s1\n[1]\t s2\n[2]\t n1\n[3]\t n2\n[4]\t n3\n";
    const std::string systemPlain = header + "[0]\t s1\n[1]\t s2\n";
    const std::vector<ListKeys> views{list(kAll), list(kSystem), list(kNetwork)};
    // kOther has as many rows as kNetwork, so a plain three-row file fits two lists that give
    // different keys.
    const std::vector<ListKeys> ambiguousViews{list(kAll), list(kSystem), list(kNetwork), list(kOther)};
    // A list whose third row has no "parameter" cell: Save writes its first two rows only.
    const std::vector<ListKeys> cutViews{{kAll, 2}, {kSystem, 2}};
    struct Case {
        const char* what;
        std::string file;
        Keys shown;
        std::vector<ListKeys> views;
        std::string paired;
    };
    // Keyed files pair each value with the shown row that has the same key and drop keys that are
    // not shown. In these cases, a plain file is placed by the one view whose written row count
    // equals its rows. Refused: a keyed file whose keys miss a row, repeat a key or a row, or hold
    // an unreadable line, and a plain file that fits no view or two, or has a gap. When every view
    // agrees, row numbers are used directly and row 9, beyond the list, is dropped.
    const Case cases[] = {
        {"saved from Network, shown all", networkKeyed, kAll, views, "2=n1 3=n2 4=n3 "},
        {"saved from all, shown Network", allKeyed, kNetwork, views, "0=n1 1=n2 2=n3 "},
        {"saved from all, shown System", allKeyed, kSystem, views, "0=s1 1=s2 "},
        {"saved from Network, shown System", networkKeyed, kSystem, views, ""},
        {"plain file of Network rows, shown all", networkPlain, kAll, views, "2=n1 3=n2 4=n3 "},
        {"plain file of all rows, shown Network", allPlain, kNetwork, views, "0=n1 1=n2 2=n3 "},
        {"plain file of System rows, shown all", systemPlain, kAll, views, "0=s1 1=s2 "},
        {"plain file matching two lists", networkPlain, kNetwork, ambiguousViews, "refused"},
        {"plain file matching no list", header + "[0]\t a\n[1]\t b\n[2]\t c\n[3]\t d\n", kAll, views, "refused"},
        {"plain file with a gap in its rows", header + "[0]\t a\n[2]\t c\n", kAll, views, "refused"},
        {"key section missing a row", header + "[0]\t a\n[1]\t b\n<parameter keys>\n0 1.0.1\n", kAll, views, "refused"},
        {"one key for two rows", header + "[0]\t a\n[1]\t b\n<parameter keys>\n0 1.0.1\n1 1.0.1\n", kAll, views,
         "refused"},
        {"two keys for one row", header + "[0]\t a\n<parameter keys>\n0 1.0.1\n0 1.0.2\n", kAll, views, "refused"},
        {"unreadable key line", header + "[0]\t a\n<parameter keys>\n0 1.0.1\nx\n", kAll, views, "refused"},
        {"a row saved twice: both in file order", header + "[0]\t a\n[0]\t b\n<parameter keys>\n0 3.0.2\n", kNetwork,
         views, "1=a 1=b "},
        {"no rows at all", header, kAll, views, ""},
        {"plain file written up to a row without parameter", systemPlain, kAll, cutViews, "0=s1 1=s2 "},
        {"plain hand-made rows where every list agrees", header + "[4]\t x\n[1]\t y\n[9]\t z\n", kAll,
         {list(kAll), list(kAll)}, "4=x 1=y "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pairedRows(c.file, c.shown, c.views), c.paired) << c.what;
}

TEST(ConfigurationPairing, ARefusalSaysWhy)
{
    const auto saved = readSavedConfiguration("0 p v\n[0]\t a\n[1]\t b\n[2]\t c\n");
    ASSERT_TRUE(saved);
    const Keys shown{"1", "2", "3"};
    // Both views fit the three rows but give row 0 the keys 1 and 4, so the problem names both
    // candidates.
    const std::vector<ListKeys> two{list({"1", "2", "3"}), list({"4", "5", "6"})};
    const RowPairing ambiguous = pairSavedRows(*saved, shown, two);
    EXPECT_FALSE(ambiguous.ok());
    EXPECT_EQ(ambiguous.problem, "it names no parameter keys and row 0 may stand for different parameters of this "
                                 "device (1, 4) depending on the list shown when saving");
    // A refused pairing leaves its pairs empty.
    EXPECT_TRUE(ambiguous.pairs.empty());
}
