/*
 * Checks which parameter rows take part in a comparison, and how rows are compared: between two
 * shown configurations by position and identifier, or against a saved file through a row pairing.
 * Local helpers build rows whose parameter text is "P" plus the identifier, along with records,
 * saved values and the key list of a set of rows.
 */
#include <gtest/gtest.h>

#include "config/configuration_comparison.h"

using namespace quenda;

namespace {

ComparedRow row(std::string identifier, std::string value, bool compared = true)
{
    // The second field is "P" plus the identifier, so each expected difference below can name its
    // parameter.
    return {identifier, "P" + identifier, std::move(value), compared};
}

ParameterRecord record(std::string identifier, std::string classPath, std::string label)
{
    ParameterRecord record;
    record.identifier = std::move(identifier);
    record.classPath = std::move(classPath);
    record.label = std::move(label);
    return record;
}

SavedValue savedValue(int row, std::string value)
{
    SavedValue saved;
    saved.row = row;
    saved.value = std::move(value);
    return saved;
}

std::vector<std::string> keysOf(const std::vector<ComparedRow>& rows)
{
    std::vector<std::string> keys;
    for (const ComparedRow& row : rows)
        keys.push_back(row.identifier);
    return keys;
}

// Pairs the file's rows with the rows shown by position, as a file saved from the same list is.
std::vector<ValueDifference> compareSameList(const std::vector<ComparedRow>& rows, const SavedConfiguration& saved)
{
    RowPairing pairing;
    for (size_t index = 0; index < saved.values.size(); ++index)
        pairing.pairs.push_back({saved.values[index].row, index});
    return compareWithSaved(rows, saved, pairing);
}

}  // namespace

TEST(ConfigurationComparison, SettableRowsExceptTheUnitsOwnNameAndAddressTakePart)
{
    struct Case {
        ParameterRecord record;
        AccessCode access;
        bool compared;
    };
    // Read-write rows take part except System Device Name and Network IP Address; an IP Address
    // under a serial port still does, so the class matters as well as the label. The read-only,
    // hidden and empty records do not take part.
    const Case cases[] = {
        {record("5.1.2", "Serial Port/1", "Baud Rate"), AccessCode::ReadWrite, true},
        {record("3.1.4", "Network", "Gateway"), AccessCode::ReadWrite, true},
        {record("1.1.3", "System", "Device Name"), AccessCode::ReadWrite, false},
        {record("3.1.2", "Network", "IP Address"), AccessCode::ReadWrite, false},
        {record("5.1.10", "Serial Port/1", "IP Address"), AccessCode::ReadWrite, true},
        {record("1.1.4", "System", "MAC Address"), AccessCode::ReadOnly, false},
        {record("9.1.1", "Hidden", "Secret"), AccessCode::Hidden, false},
        {record("", "", ""), AccessCode::ReadWrite, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isComparedParameter(c.record, c.access), c.compared) << c.record.identifier << " " << c.record.label;
}

TEST(ConfigurationComparison, TwoConfigurationsDifferInTheComparedRowsOnly)
{
    const std::vector<ComparedRow> left{row("1.1.1", "QX100"), row("1.1.3", "left", false), row("5.1.2", "9600  bps"),
                                        row("5.1.3", "8"), row("5.1.4", "")};
    const std::vector<ComparedRow> right{row("1.1.1", "QX100"), row("1.1.3", "right", false),
                                         row("5.1.2", "38400  bps"), row("5.1.3", "8"), row("5.1.4", "x")};
    // Each difference carries the row index, identifier, parameter and both values; 1.1.3 differs
    // but is marked not compared, so it is skipped.
    EXPECT_EQ(compareConfigurations(left, right),
              (std::vector<ValueDifference>{{2, "5.1.2", "P5.1.2", "9600  bps", "38400  bps"},
                                            {4, "5.1.4", "P5.1.4", "", "x"}}));
    EXPECT_TRUE(compareConfigurations(left, left).empty());
    // Rows out of step (another layout) are never paired by position alone.
    const std::vector<ComparedRow> shifted{row("5.1.2", "9600  bps"), row("1.1.1", "other")};
    EXPECT_TRUE(compareConfigurations(left, shifted).empty());
}

TEST(ConfigurationComparison, SavedValuesCompareAsTheFileKeepsThem)
{
    const std::string longValue(60, 'v');
    const std::vector<ComparedRow> rows{
        row("1.1.1", "Port 1"),     row("1.1.2", "a_b"),        row("1.1.3", ""),
        row("1.1.4", longValue),    row("1.1.5", "9600  bps"),  row("1.1.6", "read only", false),
        row("1.1.7", "tab\there")};
    // Round-tripping the values through the file format leaves the saved side as reading returns
    // it, with the 60-character value cut to 49 characters.
    const SavedConfiguration saved = *readSavedConfiguration(writeSavedConfiguration(
        0, "03", "2.1",
        {{"Port 1", "p"}, {"a_b", "p"}, {"", "p"}, {longValue, "p"}, {"19200  bps", "p"}, {"other", "p"},
         {"tab\there", "p"}}));
    const std::vector<std::string> keys = keysOf(rows);
    const std::vector<ListKeys> views{{keys, keys.size()}};
    // Only 1.1.5 differs among the compared rows; 1.1.6 also differs but is not compared.
    EXPECT_EQ(compareWithSaved(rows, saved, pairSavedRows(saved, keys, views)),
              (std::vector<ValueDifference>{{4, "1.1.5", "P1.1.5", "9600  bps", "19200  bps"}}))
        << "blanks, underscores, empty values and values cut at the reading limit compare equal to themselves";

    const std::vector<ComparedRow> changed{row("1.1.1", "Port 1"), row("1.1.2", "a b"), row("1.1.3", "now set"),
                                           row("1.1.4", std::string(49, 'v') + "w")};
    // "a b" matches the saved "a_b", and 49 v's plus a w matches the cut value, so only 1.1.3 is
    // reported, against the empty saved value.
    EXPECT_EQ(compareWithSaved(changed, saved, pairSavedRows(saved, keysOf(changed), views)),
              (std::vector<ValueDifference>{{2, "1.1.3", "P1.1.3", "now set", ""}}))
        << "a change beyond the 49 characters the file keeps cannot be seen";
}

TEST(ConfigurationComparison, RowsOfTheFileOutsideTheListAreIgnoredAndTheLastOfARowCounts)
{
    const std::vector<ComparedRow> rows{row("1.1.1", "a"), row("1.1.2", "b")};
    SavedConfiguration saved;
    // Rows -1 and 7 lie outside the two shown rows and are dropped. Row 1 is saved twice, and its
    // last value b equals the shown b. Row 0's last value y differs from a.
    for (const auto& [index, value] : std::vector<std::pair<int, std::string>>{
             {-1, "x"}, {7, "x"}, {1, "c"}, {1, "b"}, {0, "z"}, {0, "y"}})
        saved.values.push_back(savedValue(index, value));
    EXPECT_EQ(compareSameList(rows, saved), (std::vector<ValueDifference>{{0, "1.1.1", "P1.1.1", "a", "y"}}));
    // With no rows shown, every saved value lies outside the list.
    EXPECT_TRUE(compareSameList({}, saved).empty());
}
