/*
 * Tests loading a device definition file into the parameter model. A fixture writes definition
 * text, built by test helpers, into a temporary folder and loads it under a definition key, with a
 * recording prompter capturing the messages shown. The tests cover how class instances expand into
 * numbered rows, how fields are read, class filter entries and boundaries, lookups by identifier
 * and prefix, slot reuse per key, which malformed files still load, and which are refused with a
 * message naming the file and the reason.
 */
#include <gtest/gtest.h>

#include "config/definition_file.h"
#include "config/parameter_model.h"
#include "definition_text.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

using test::ClassLineText;
using test::definitionEntry;
using test::definitionText;
using test::plainEntries;

class DefinitionLoaderTest : public ::testing::Test {
protected:
    // Each load writes the text under the given name first, so a later load under the same name
    // replaces the file.
    DefinitionLoad load(const std::string& text, DefinitionKey key = {1, 1, 0}, const std::string& name = "Test_1.0.dcf")
    {
        m_dir.write(name, text);
        return m_model.load(m_dir.file(name), key);
    }

    // Collects the identifier of each row in row order, for comparing the whole model at once.
    std::vector<std::string> identifiers() const
    {
        std::vector<std::string> ids;
        for (int row = 0; row < m_model.rowCount(); ++row)
            ids.push_back(m_model.record(row).identifier);
        return ids;
    }

    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    // Declared after the prompter, because members are built in declaration order and the model
    // takes the prompter at construction.
    ParameterModel m_model{m_prompter};
};

// A system class of rows 0..9 and a port class of four instances of rows 10..19.
std::string fourPortText()
{
    std::string ports;
    // Ten port entries, 5.0.1 to 5.0.10, each read-write with size 2.
    for (int i = 1; i <= 10; ++i)
        ports += definitionEntry("5.0." + std::to_string(i), "int", "Port/[inst]/Line", "Value_" + std::to_string(i),
                                 "R/W", 2);
    return definitionText({{1, 0, 9}, {4, 10, 19}}, plainEntries(10) + ports);
}

TEST_F(DefinitionLoaderTest, InstancesAreLaidOutAfterTheFirstAndNumbered)
{
    ASSERT_EQ(load(fourPortText()), DefinitionLoad::Loaded);
    // 10 system rows plus four instances of 10 port rows gives 50.
    ASSERT_EQ(m_model.rowCount(), 50);
    // An instance number n replaces the zero component of the identifier and "[inst]" in the class
    // path, and the copies follow the first instance, so instance 2 starts at row 20.
    EXPECT_EQ(m_model.record(10).identifier, "5.1.1");
    EXPECT_EQ(m_model.record(10).classPath, "Port/1/Line");
    EXPECT_EQ(m_model.record(20).identifier, "5.2.1");
    EXPECT_EQ(m_model.record(20).classPath, "Port/2/Line");
    // Underscores in a label become blanks, so Value_1 reads as Value 1.
    EXPECT_EQ(m_model.record(20).label, "Value 1");
    EXPECT_EQ(m_model.record(49).identifier, "5.4.10");
    EXPECT_EQ(m_model.record(0).identifier, "1.1.1");
    EXPECT_EQ(m_model.classFilterEntries(), (std::vector<std::string>{"All classes", "System", "Port"}));
    // Boundary i is the first row of entry i: All classes and System at 0, Port at 10. The next
    // boundary is the row count, 50, and any later index gives 0.
    EXPECT_EQ(m_model.classFilterBoundary(0), 0);
    EXPECT_EQ(m_model.classFilterBoundary(1), 0);
    EXPECT_EQ(m_model.classFilterBoundary(2), 10);
    EXPECT_EQ(m_model.classFilterBoundary(3), 50);
    EXPECT_EQ(m_model.classFilterBoundary(4), 0);
    EXPECT_EQ(m_model.classFilterIndex(), 1);  // the caller selects "All classes"
}

TEST_F(DefinitionLoaderTest, CopiesKeepAccessAndValueNames)
{
    // Three instances of one FLAG entry; each copy keeps the read-only access, the defined value
    // and the enumeration.
    const std::string text = definitionText(
        {{1, 0, 0}, {3, 1, 1}},
        plainEntries(1) + definitionEntry("5.0.1", "FLAG", "Port/[inst]", "Parity", "R/O", 1, "<none>",
                                          {{7, "Seven"}}, {{0, "None"}, {1, "Odd"}}));
    ASSERT_EQ(load(text), DefinitionLoad::Loaded);
    for (int row : {1, 2, 3}) {
        EXPECT_EQ(m_model.accessCode(row), AccessCode::ReadOnly);
        EXPECT_EQ(m_model.valueNames(row).defined, (std::vector<NamedValue>{{7, "Seven"}}));
        EXPECT_EQ(m_model.valueNames(row).enumeration, (std::vector<NamedValue>{{0, "None"}, {1, "Odd"}}));
    }
}

TEST_F(DefinitionLoaderTest, SingleInstanceIdentifiersHaveEveryZeroComponentNumbered)
{
    // Every zero component is numbered, so 1.0.0 becomes 1.1.1 for the single instance.
    ASSERT_EQ(load(definitionText({{1, 0, 0}}, definitionEntry("1.0.0", "char", "/Serial/[inst]/Baud", "Speed"))), DefinitionLoad::Loaded);
    EXPECT_EQ(m_model.record(0).identifier, "1.1.1");
    EXPECT_EQ(m_model.record(0).classPath, "/Serial/1/Baud");
    // A leading "/" belongs to the class filter entry.
    EXPECT_EQ(m_model.classFilterEntries(), (std::vector<std::string>{"All classes", "/Serial"}));
}

TEST_F(DefinitionLoaderTest, FirstClassNotInUseLoadsNoRows)
{
    // An end row of -1 before start 0 gives the class no rows, so only All classes remains and
    // lookups return -1.
    ASSERT_EQ(load(definitionText({{1, 0, -1}}, plainEntries(3))), DefinitionLoad::Loaded);
    EXPECT_EQ(m_model.rowCount(), 0);
    EXPECT_EQ(m_model.classFilterEntries(), (std::vector<std::string>{"All classes"}));
    EXPECT_EQ(m_model.findRowByIdentifier("1.1.1"), -1);
}

TEST_F(DefinitionLoaderTest, FieldsAreReadWithNoneAndUnderscoreRules)
{
    const std::string text = definitionText(
        {{1, 0, 1}},
        definitionEntry("1.0.1", "unsigned_long", "System", "Baud_Rate", "R/W", 4, "bps", {{0, "Auto_Baud"}}) +
            definitionEntry("1.0.2", "*int", "System", "Reserved", "HIDDEN", 2, "<none>"));
    ASSERT_EQ(load(text), DefinitionLoad::Loaded);
    const ParameterRecord& baud = m_model.record(0);
    EXPECT_EQ(baud.typeName, "unsigned long");
    EXPECT_EQ(baud.label, "Baud Rate");
    EXPECT_EQ(baud.unit, "bps");
    EXPECT_EQ(baud.size, 4);
    EXPECT_EQ(m_model.valueNames(0).defined, (std::vector<NamedValue>{{0, "Auto Baud"}}));
    EXPECT_EQ(m_model.accessCode(0), AccessCode::ReadWrite);
    EXPECT_EQ(m_model.record(1).unit, "");
    EXPECT_EQ(m_model.accessCode(1), AccessCode::Hidden);
}

TEST_F(DefinitionLoaderTest, SlotsAreReusedByKeyAndHandedOutInOrder)
{
    const std::string text = definitionText({{1, 0, 0}}, plainEntries(1));
    // Each new key takes the next free slot in load order, and a key that returns gets its old
    // slot back; highestSlot is the largest slot handed out.
    ASSERT_EQ(load(text, {1, 2, 1}), DefinitionLoad::Loaded);
    EXPECT_EQ(m_model.currentSlot(), 0);
    ASSERT_EQ(load(text, {50, 1, 3}), DefinitionLoad::Loaded);
    EXPECT_EQ(m_model.currentSlot(), 1);
    ASSERT_EQ(load(text, {1, 2, 1}), DefinitionLoad::Loaded);
    EXPECT_EQ(m_model.currentSlot(), 0);
    EXPECT_EQ(m_model.highestSlot(), 1);
}

TEST_F(DefinitionLoaderTest, LoadClearsMarksAndResetsEverySlotsClassIndex)
{
    const std::string text = definitionText({{1, 0, 1}}, plainEntries(2));
    ASSERT_EQ(load(text, {1, 1, 0}), DefinitionLoad::Loaded);
    // A row is marked and the filter changed before the same key is loaded again.
    m_model.setClassFilterIndex(0);
    m_model.setModified(1, true);
    ASSERT_EQ(load(text, {1, 1, 0}), DefinitionLoad::Loaded);
    EXPECT_FALSE(m_model.isModified(1));
    EXPECT_EQ(m_model.classFilterIndex(), 1);
}

TEST_F(DefinitionLoaderTest, MissingFileNamesThePathAndFallsBackToSlotZero)
{
    const std::string text = definitionText({{1, 0, 0}}, plainEntries(1));
    ASSERT_EQ(load(text, {1, 1, 0}), DefinitionLoad::Loaded);
    ASSERT_EQ(load(text, {2, 1, 0}), DefinitionLoad::Loaded);
    ASSERT_EQ(m_model.currentSlot(), 1);
    // A third key would take slot 2, but the missing file is refused, the model falls back to slot
    // 0, and one error message names the path.
    EXPECT_EQ(m_model.load(m_dir.file("Nothing_1.0.dcf"), {3, 1, 0}), DefinitionLoad::Refused);
    EXPECT_EQ(m_model.currentSlot(), 0);
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].caption, "Error");
    EXPECT_EQ(m_prompter.messages()[0].text, "Can't find configuration file! \n" + m_dir.file("Nothing_1.0.dcf"));
    EXPECT_EQ(m_prompter.messages()[0].icon, MessageIcon::Error);
}

TEST_F(DefinitionLoaderTest, FindRowByIdentifierIsExact)
{
    ASSERT_EQ(load(fourPortText()), DefinitionLoad::Loaded);
    EXPECT_EQ(m_model.findRowByIdentifier("5.2.1"), 20);
    EXPECT_EQ(m_model.findRowByIdentifier("5.2"), -1);
    EXPECT_EQ(m_model.findRowByIdentifier(""), -1);
}

TEST_F(DefinitionLoaderTest, FindRowRangeIgnoresThePrefixsLastCharacter)
{
    ASSERT_EQ(load(fourPortText()), DefinitionLoad::Loaded);
    // The prefix's last character is dropped and rows are matched by what remains: "5.2.0"
    // compares "5.2." and finds rows 20 to 29, while "0" compares an empty prefix and spans every
    // row.
    const auto port2 = m_model.findRowRange("5.2.0");
    EXPECT_EQ(port2.first, 20);
    EXPECT_EQ(port2.last, 29);
    const auto all = m_model.findRowRange("0");
    EXPECT_EQ(all.first, 0);
    EXPECT_EQ(all.last, 49);
    const auto single = m_model.findRowRange("1.1.10");  // compares "1.1.1": rows 0 and 9
    EXPECT_EQ(single.first, 0);
    EXPECT_EQ(single.last, 9);
    // No identifier starts with "7.1.", so both ends are -1.
    const auto none = m_model.findRowRange("7.1.0");
    EXPECT_EQ(none.first, -1);
    EXPECT_EQ(none.last, -1);
    const auto one = m_model.findRowRange("5.4.10");  // only "5.4.1" and "5.4.10" start with "5.4.1"
    EXPECT_EQ(one.first, 40);
    EXPECT_EQ(one.last, 49);
}

TEST_F(DefinitionLoaderTest, OnlyOneMatchLeavesTheLastRowUnset)
{
    ASSERT_EQ(load(definitionText({{1, 0, 1}}, plainEntries(1) + definitionEntry("3.0.1", "char", "Net", "X"))), DefinitionLoad::Loaded);
    // "3.1.0" compares "3.1." and matches only row 1.
    const auto range = m_model.findRowRange("3.1.0");
    EXPECT_EQ(range.first, 1);
    EXPECT_EQ(range.last, -1);
}

TEST_F(DefinitionLoaderTest, ClassPathsThatDifferInTheirFirstComponentAddEntries)
{
    // Class 0 covers rows 0 to 2 with the paths System/Info, System/More and Alarm; class 1 is row
    // 3 with the path System.
    const std::string text = definitionText(
        {{1, 0, 2}, {1, 3, 3}},
        definitionEntry("1.0.1", "char", "System/Info", "A") + definitionEntry("1.0.2", "char", "System/More", "B") +
            definitionEntry("1.0.3", "char", "Alarm", "C") + definitionEntry("3.0.1", "char", "System", "D"));
    ASSERT_EQ(load(text), DefinitionLoad::Loaded);
    // "System" starts class 0; "Alarm" is not part of it; a new class always adds an entry.
    EXPECT_EQ(m_model.classFilterEntries(), (std::vector<std::string>{"All classes", "System", "Alarm", "System"}));
    // Alarm begins at row 2, the second System entry at row 3, and the row count 4 closes the
    // list.
    EXPECT_EQ(m_model.classFilterBoundary(2), 2);
    EXPECT_EQ(m_model.classFilterBoundary(3), 3);
    EXPECT_EQ(m_model.classFilterBoundary(4), 4);
}

TEST_F(DefinitionLoaderTest, HiddenRowsTakeARowNumber)
{
    // The hidden entry still occupies a row, so entry 1.0.3 lands at row 2.
    const std::string text = definitionText(
        {{1, 0, 2}}, plainEntries(1) + definitionEntry("1.0.2", "*long", "System", "Reserved", "HIDDEN", 4) +
                         plainEntries(1, "System", 3));
    ASSERT_EQ(load(text), DefinitionLoad::Loaded);
    EXPECT_EQ(m_model.rowCount(), 3);
    EXPECT_EQ(m_model.accessCode(1), AccessCode::Hidden);
    EXPECT_EQ(m_model.findRowByIdentifier("1.1.3"), 2);
}

TEST_F(DefinitionLoaderTest, EndTokenStopsReadingWhereverItStands)
{
    // Three rows announced, two present before "<END>".
    const std::string text = definitionText({{1, 0, 2}}, plainEntries(2));
    // Two entries are read before <END>, so the System boundary closes at row 2, not at the
    // announced 3.
    ASSERT_EQ(load(text), DefinitionLoad::Loaded);
    EXPECT_EQ(identifiers(), (std::vector<std::string>{"1.1.1", "1.1.2"}));
    EXPECT_EQ(m_model.classFilterBoundary(2), 2);
    // The end of the text in the middle of an entry drops that entry.
    std::string cut = definitionText({{1, 0, 2}}, plainEntries(2) + "1.0.3\tchar\tSystem");
    // With <END> removed, the partial third entry is the last text in the file.
    cut.erase(cut.rfind("<END>"));
    ASSERT_EQ(load(cut), DefinitionLoad::Loaded);
    EXPECT_EQ(m_model.rowCount(), 2);
}

TEST_F(DefinitionLoaderTest, EndInTheFirstInstanceStillNumbersItsRows)
{
    // Three instances are announced over rows 0 to 2, but only one entry comes before <END>; its
    // row is numbered 5.1.1 and no copies are made.
    const std::string text = definitionText({{3, 0, 2}}, definitionEntry("5.0.1", "char", "Port/[inst]", "A"));
    ASSERT_EQ(load(text), DefinitionLoad::Loaded);
    EXPECT_EQ(identifiers(), (std::vector<std::string>{"5.1.1"}));
    EXPECT_EQ(m_model.record(0).classPath, "Port/1");
}

TEST_F(DefinitionLoaderTest, OverlongTokensAreCut)
{
    const std::string label(500, 'L');
    ASSERT_EQ(load(definitionText({{1, 0, 0}}, definitionEntry("1.0.1", "char", "System", label, "R/W", 1, "<none>",
                                                                {{1, std::string(300, 'n')}}))),
              DefinitionLoad::Loaded);
    // A token longer than kMaxTokenLength is cut to that length, and the rest is skipped, so the
    // access field after it still reads as R/W.
    EXPECT_EQ(m_model.record(0).label, std::string(DefinitionFile::kMaxTokenLength, 'L'));
    EXPECT_EQ(m_model.record(0).access, "R/W");
    EXPECT_EQ(m_model.valueNames(0).defined[0].name, std::string(DefinitionFile::kMaxTokenLength, 'n'));
}

// The case name, the file text, and the number of rows expected after loading.
struct MalformedCase {
    const char* name;
    std::string text;
    int rows;
};

class MalformedDefinitionTest : public DefinitionLoaderTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedDefinitionTest, LoadsWhatCanBeReadWithoutComplaint)
{
    EXPECT_EQ(load(GetParam().text), DefinitionLoad::Loaded);
    EXPECT_EQ(m_model.rowCount(), GetParam().rows);
    // These files load without a message being shown.
    EXPECT_TRUE(m_prompter.messages().empty());
}

// Each case keeps only what stays readable: nothing from an empty, header-only or garbled-class
// text, and the readable rows from files with a class past the rows, negative instances, an end
// before the start, a too-wide enumeration number or non-numeric counts.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedDefinitionTest,
    ::testing::Values(
        MalformedCase{"Empty", "", 0},
        MalformedCase{"HeaderOnly", "\n<version>\n1\t2\t3\n<common>\n", 0},
        MalformedCase{"ClassLineGarbled", "\n<version>\n1\t2\t3\n<common>\nClass \t0 \tinstances 1\n<parameters>\n", 0},
        MalformedCase{"ClassStartBeyondRows", definitionText({{1, 0, 0}, {1, 5, 6}}, plainEntries(3)), 1},
        MalformedCase{"NegativeInstances", definitionText({{-4, 0, 1}, {1, 0, 0}}, plainEntries(2)), 1},
        MalformedCase{"EndBeforeStart", definitionText({{2, 0, -5}}, plainEntries(2)), 0},
        MalformedCase{"EnumerationNumberTooWide",
                      definitionText({{1, 0, 1}}, definitionEntry("1.0.1", "FLAG", "S", "F", "R/W", 1, "<none>", {},
                                                                  {{100, "Hundred"}}) +
                                                      plainEntries(1, "S", 2)),
                      2},
        MalformedCase{"CountsNotNumbers",
                      "\n<version>\n1\t2\t3\n<common>\nClass \t0 \tinstance = 1 \tstart = 0 \tend = 0\n<parameters>\n"
                      "1.0.1\tFLAG\tS\tF\tR/W\t1\t<none>\tx\t\n\t===== Enumeration =====  size :\t y\n<END>\n",
                      1}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    std::string text;
    std::string reason;
};

class RefusedDefinitionTest : public DefinitionLoaderTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDefinitionTest, IsRefusedWithAMessageNamingTheFile)
{
    // Two keys are loaded first, so slots 0 and 1 are taken before the refused load.
    ASSERT_EQ(load(definitionText({{1, 0, 0}}, plainEntries(1)), {1, 1, 0}), DefinitionLoad::Loaded);
    ASSERT_EQ(load(definitionText({{1, 0, 0}}, plainEntries(1)), {2, 1, 0}), DefinitionLoad::Loaded);
    EXPECT_EQ(load(GetParam().text, {3, 1, 0}, "Big_1.0.dcf"), DefinitionLoad::Refused);
    EXPECT_EQ(m_model.currentSlot(), 0);
    EXPECT_EQ(m_model.highestSlot(), 1);  // no slot handed out for a refused file
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    const auto message = m_prompter.messages()[0];
    EXPECT_EQ(message.caption, "Error");
    // The message is the fixed first line, then the file path, then the reason.
    EXPECT_EQ(message.text, "Can't load configuration file! \n" + m_dir.file("Big_1.0.dcf") + "\n" + GetParam().reason);
}

std::string manyNames(int count)
{
    // Builds one FLAG entry with count defined values and as many enumeration entries.
    test::Names names;
    for (int i = 0; i < count; ++i)
        names.emplace_back(i, "N" + std::to_string(i));
    return definitionText({{1, 0, 0}}, definitionEntry("1.0.1", "FLAG", "S", "F", "R/W", 1, "<none>", names, names));
}

std::string tooManyClasses()
{
    std::string text = definitionText({{1, 0, 0}}, plainEntries(1));
    // Inserts an eleventh class line, numbered 10, just before the parameters section.
    text.insert(text.find("<parameters>"), "Class \t10 \tinstance = 0 \tstart = 0 \tend = -1\n");
    return text;
}

// The limits are 700 rows in all, reached by 701 rows or by a huge instance count, 20 defined
// values per parameter, and 10 classes. A row message names the class at which the limit was
// crossed.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedDefinitionTest,
    ::testing::Values(
        RefusedCase{"SevenHundredAndOneRows", definitionText({{1, 0, 700}}, plainEntries(701)),
                    "The file holds more than 700 parameter rows (class 0)."},
        RefusedCase{"InstancesPastTheRows", definitionText({{1, 0, 0}, {1000000, 1, 20}}, plainEntries(21)),
                    "The file holds more than 700 parameter rows (class 1)."},
        RefusedCase{"TwentyOneDefinedValues", manyNames(21),
                    "The file holds more than 20 defined values for parameter 1.0.1."},
        RefusedCase{"ElevenClasses", tooManyClasses(), "The file holds more than 10 classes."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DefinitionLoaderTest, TwentyNamesAreKeptTwentyOneEnumerationEntriesRefused)
{
    test::Names names;
    for (int i = 0; i < 21; ++i)
        names.emplace_back(i, "N" + std::to_string(i));
    // Twenty defined values and twenty enumeration entries load, while twenty-one enumeration
    // entries alone are refused.
    const test::Names twenty(names.begin(), names.begin() + 20);
    ASSERT_EQ(load(definitionText({{1, 0, 0}}, definitionEntry("1.0.1", "FLAG", "S", "F", "R/W", 1, "<none>",
                                                                twenty, twenty))),
              DefinitionLoad::Loaded);
    EXPECT_EQ(m_model.valueNames(0).enumeration.size(), 20u);
    EXPECT_EQ(load(definitionText({{1, 0, 0}}, definitionEntry("1.0.1", "FLAG", "S", "F", "R/W", 1, "<none>", {},
                                                                names))),
              DefinitionLoad::Refused);
    ASSERT_FALSE(m_prompter.messages().empty());
    EXPECT_NE(m_prompter.messages().back().text.find("more than 20 enumeration entries"), std::string::npos);
}

TEST_F(DefinitionLoaderTest, KeysOutsideTheModelAndTheHundredAndFirstKeyAreRefused)
{
    const std::string text = definitionText({{1, 0, 0}}, plainEntries(1));
    // Product id 100, major 20 and minor 30 each fall outside the keys the model accepts.
    for (const DefinitionKey key : {DefinitionKey{100, 1, 0}, DefinitionKey{1, 20, 0}, DefinitionKey{1, 1, 30}})
        EXPECT_EQ(load(text, key), DefinitionLoad::Refused);
    // Product ids 0 to kSlotCount-1 fill every slot, so a new key finds none left.
    for (int i = 0; i < ParameterModel::kSlotCount; ++i)
        ASSERT_EQ(load(text, {i, 1, 0}), DefinitionLoad::Loaded);
    m_prompter.clear();
    EXPECT_EQ(load(text, {0, 2, 0}, "Extra_2.0.dcf"), DefinitionLoad::Refused);
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_NE(m_prompter.messages()[0].text.find(m_dir.file("Extra_2.0.dcf")), std::string::npos);
    EXPECT_EQ(load(text, {7, 1, 0}), DefinitionLoad::Loaded);  // a key seen before still loads
    EXPECT_EQ(m_model.currentSlot(), 7);
}

TEST(DefinitionKeyTest, ReadsTheDeviceTexts)
{
    // The product and version texts become numbers, and index weighs the product id by 600 and the
    // major by 30: 52*600 + 1*30 + 13 = 31243.
    const DefinitionKey key = DefinitionKey::fromDeviceTexts("52", "1.13");
    EXPECT_EQ(key.productId, 52);
    EXPECT_EQ(key.major, 1);
    EXPECT_EQ(key.minor, 13);
    EXPECT_EQ(key.index(), 52 * 600 + 30 + 13);
    EXPECT_EQ(productIdNumber("123"), 12);  // "%02d" reads two characters
    EXPECT_EQ(productIdNumber("x"), 0);
    // Empty texts give zeros, so the index is 0.
    const DefinitionKey empty = DefinitionKey::fromDeviceTexts("", "");
    EXPECT_EQ(empty.index(), 0);
}

}  // namespace
}  // namespace quenda
