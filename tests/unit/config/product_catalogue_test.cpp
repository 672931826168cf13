/*
 * Tests the product catalogue. parse reads entries from text, and read loads them from the
 * catalogue's file and reports a ReadResult and a problem text. findById gives the index of a
 * matching entry or -1, and select records an index and a name, warning through a prompter. Tests
 * either parse text directly, with a path they never read, or first write a file into a temporary
 * directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "config/product_catalogue.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

using test::RecordingPrompter;
using test::TempDir;

std::string entryText(int number, const std::string& name, const std::string& id)
{
    // Writes one entry in catalogue form: a bracketed number line, a "Name : " line with a space
    // after the name, and an "ID : " line.
    return "\n[" + std::to_string(number) + "]\nName : " + name + " \nID : " + id + "\n";
}

TEST(ProductCatalogueTest, ReadsEntriesInFileOrderAndFindsTheFirstExactId)
{
    ProductCatalogue catalogue("unused");
    // Numbers in brackets are ignored, extra blank lines are harmless, IDs compare as text.
    catalogue.parse(entryText(7, "Alpha", "09") + "\n\n" + entryText(3, "Beta", "9") + entryText(1, "Gamma", "09"));
    ASSERT_EQ(catalogue.entryCount(), 3);
    // Gamma repeats Alpha's ID "09", and the answer 0 rather than 2 shows that the earliest entry
    // in file order is returned.
    EXPECT_EQ(catalogue.findById("09"), 0);
    EXPECT_EQ(catalogue.findById("9"), 1);
    EXPECT_EQ(catalogue.findById("10"), -1);
    EXPECT_EQ(catalogue.findById("0"), -1);
    RecordingPrompter prompter;
    catalogue.select(1, prompter);
    EXPECT_EQ(catalogue.selectedName(), "Beta");
    // Selecting an index inside the catalogue shows no message.
    EXPECT_TRUE(prompter.entries().empty());
}

TEST(ProductCatalogueTest, AnEntryWithoutNameEndsTheCatalogue)
{
    ProductCatalogue catalogue("unused");
    // The name is read as the next word, wherever it stands; an entry whose "Name" line
    // does not match has no name.
    catalogue.parse(entryText(1, "Alpha", "01") + "\n[2]\nTitle : Beta \nID : 02\n" + entryText(3, "Gamma", "03"));
    // The second entry's line starts with "Title", so parsing stops there and Gamma, with ID "03",
    // is never read.
    EXPECT_EQ(catalogue.entryCount(), 1);
    EXPECT_EQ(catalogue.findById("03"), -1);
    // A "Name : " line with nothing after it ends the catalogue in the same way, leaving only
    // Alpha.
    catalogue.parse(entryText(1, "Alpha", "01") + "\n[2]\nName : ");
    EXPECT_EQ(catalogue.entryCount(), 1);
    EXPECT_EQ(catalogue.findById("02"), -1);
}

TEST(ProductCatalogueTest, SelectingPastTheEntriesWarnsAndStillSelects)
{
    ProductCatalogue catalogue("unused");
    catalogue.parse(entryText(1, "Alpha", "01"));
    RecordingPrompter prompter;
    catalogue.select(1, prompter);  // equal to the count: no message, no name
    EXPECT_TRUE(prompter.entries().empty());
    EXPECT_EQ(catalogue.selectedName(), "");
    // Index 5 is past the single entry: one "Fatal Error" message is shown, yet selectedIndex
    // still holds 5 and the name stays empty.
    catalogue.select(5, prompter);
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].caption, "Fatal Error");
    EXPECT_EQ(prompter.messages()[0].text, "Out of range of the database !");
    EXPECT_EQ(catalogue.selectedIndex(), 5);
    EXPECT_EQ(catalogue.selectedName(), "");
}

TEST(ProductCatalogueTest, ReadingNeverCreatesTheFileAndNamesWhyNothingIsFound)
{
    TempDir dir;
    const std::string path = dir.file("prodid.ini");
    ProductCatalogue catalogue(path);
    EXPECT_EQ(catalogue.read(), ProductCatalogue::ReadResult::Unavailable);
    EXPECT_FALSE(dir.exists("prodid.ini")) << "reading must leave no empty catalogue behind";
    EXPECT_EQ(catalogue.entryCount(), 0);
    EXPECT_EQ(catalogue.findById("01"), -1);

    struct Case {
        const char* what;
        std::string content;
        std::string problem;
    };
    // The "missing" case must come first, because the file is absent only until the first write. A
    // catalogue with one product reports an empty problem.
    const Case cases[] = {
        {"missing", "", "The product catalogue " + path + " is missing."},
        {"empty", "", "The product catalogue " + path + " holds no product."},
        {"blank lines", "\n\n", "The product catalogue " + path + " holds no product."},
        {"one product", entryText(1, "QX100", "01"), ""},
    };
    for (const Case& c : cases) {
        if (std::string(c.what) != "missing")
            dir.write("prodid.ini", c.content);
        catalogue.read();
        EXPECT_EQ(catalogue.problem(), c.problem) << c.what;
    }
    // Putting a directory at the same path gives Unavailable and a "not a regular file" problem.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_EQ(catalogue.read(), ProductCatalogue::ReadResult::Unavailable);
    EXPECT_EQ(catalogue.problem(), "The product catalogue " + path + " is not a regular file.");
}

TEST(ProductCatalogueTest, UnreadablePlaceReturnsZero)
{
    TempDir dir;
    // The folder that should hold the file does not exist, so read reports Unavailable and leaves
    // no entries.
    ProductCatalogue catalogue(dir.file("missing-folder/prodid.ini"));
    EXPECT_EQ(catalogue.read(), ProductCatalogue::ReadResult::Unavailable);
    EXPECT_EQ(catalogue.entryCount(), 0);
}

TEST(ProductCatalogueTest, OverlongFieldsAreCutAndExtraEntriesAreNotKept)
{
    ProductCatalogue catalogue("unused");
    const std::string longName(300, 'N');
    // The first entry carries a 300-character name and a 100-character ID, and both are expected
    // cut to 75 characters. Then kCapacity + 3 more entries follow, so the text holds four entries
    // beyond capacity.
    std::string text = entryText(1, longName, std::string(100, '7'));
    for (int i = 0; i < ProductCatalogue::kCapacity + 3; ++i)
        text += entryText(i, "P" + std::to_string(i), std::to_string(i));
    catalogue.parse(text);
    EXPECT_EQ(catalogue.entries()[0].name, std::string(75, 'N'));
    EXPECT_EQ(catalogue.entries()[0].id, std::string(75, '7'));
    // Only kCapacity entries are kept, and overflowed records that more were present.
    EXPECT_EQ(catalogue.entryCount(), ProductCatalogue::kCapacity);
    EXPECT_TRUE(catalogue.overflowed());
}

}  // namespace
}  // namespace quenda
