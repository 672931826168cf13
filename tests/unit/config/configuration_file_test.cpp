#include <gtest/gtest.h>

#include "config/configuration_file.h"

using namespace quenda;

TEST(SavedConfiguration, WritesHeaderAndRowsUntilTheFirstRowWithoutParameter)
{
    // Writing stops at the fourth row because its parameter is empty, so "after hidden" is not
    // written; the two blanks in "9600  bps" become two underscores.
    const std::vector<SavedRow> rows{{"9600  bps", "Baud Rate"}, {"", "Remote Host"}, {"V1.3.1", "Firmware"},
                                     {"x", ""}, {"after hidden", "Later"}};
    EXPECT_EQ(writeSavedConfiguration(3, "50", "1.3", rows),
              "3 \t 50 \t 1.3 \n[0]\t 9600__bps\n[1]\t <none>\n[2]\t V1.3.1\n");
}

TEST(SavedConfiguration, ReadsBackWhatWasWritten)
{
    const std::vector<SavedRow> rows{{"9600  bps", "Baud"}, {"", "Host"}, {"a_b", "Name"}, {"tab\there\nnow", "Odd"}};
    const auto saved = readSavedConfiguration(writeSavedConfiguration(0, "07", "2.10", rows));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->productId, "07");
    EXPECT_EQ(saved->version, "2.10");
    ASSERT_EQ(saved->values.size(), 4u);
    EXPECT_EQ(saved->values[0].value, "9600  bps");
    EXPECT_TRUE(saved->values[1].none);
    EXPECT_EQ(saved->values[1].value, "");
    EXPECT_EQ(saved->values[2].value, "a b") << "an underscore in a value comes back as a blank";
    EXPECT_EQ(saved->values[3].value, "tab here now") << "other white space must not split the line";
}

TEST(SavedConfiguration, MalformedFilesStopOrFail)
{
    EXPECT_EQ(readSavedConfiguration(""), std::nullopt);
    EXPECT_EQ(readSavedConfiguration("x \t 50 \t 1.3 \n"), std::nullopt);
    EXPECT_EQ(readSavedConfiguration("0 \t 50"), std::nullopt);

    // "[x]" has no row number, so the "[2]" line after it is not read.
    const auto stopped = readSavedConfiguration("0 50 1.3\n[0]\t a\n[x]\t b\n[2]\t c\n");
    ASSERT_TRUE(stopped);
    ASSERT_EQ(stopped->values.size(), 1u) << "reading stops at the first line without a row number";

    const std::string longValue(80, 'v');
    const auto truncated = readSavedConfiguration(std::string(40, 'p') + " 1.3\n" + "[0]\t " + longValue + "\n[1]\t y\n");
    ASSERT_FALSE(truncated) << "the device index is missing";
    const auto limited = readSavedConfiguration("0 " + std::string(40, 'p') + " 1.3\n[0]\t " + longValue + "\n[1]\t y\n");
    ASSERT_TRUE(limited);
    // The 40-character product id keeps 31 characters. The 80-character value keeps 49 characters
    // with cut set, while a value of exactly 49 characters is not marked cut.
    EXPECT_EQ(limited->productId, std::string(31, 'p'));
    ASSERT_EQ(limited->values.size(), 2u);
    EXPECT_EQ(limited->values[0].value, std::string(49, 'v'));
    EXPECT_TRUE(limited->values[0].cut);
    EXPECT_EQ(limited->values[1].value, "y");
    EXPECT_FALSE(limited->values[1].cut);
    const auto exact = readSavedConfiguration("0 50 1.3\n[0]\t " + std::string(49, 'w') + "\n");
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->values.at(0).value, std::string(49, 'w'));
    EXPECT_FALSE(exact->values.at(0).cut);
}
