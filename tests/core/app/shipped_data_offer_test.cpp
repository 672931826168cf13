// The offer to copy the shipped catalogue and definition files into a working folder that has
// no catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/shipped_data_offer.h"
#include "common/shipped_data.h"
#include "config/product_catalogue.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

TEST(ShippedDataOffer, AFolderWithoutCatalogueIsOfferedTheShippedFiles)
{
    test::TempDir work;
    test::RecordingPrompter prompter;
    work.write("settings.txt", "mine");
    prompter.queueAnswer(Answer::Yes);
    // A Yes answer is queued so that the single prompt copies the files.
    const int copied = offerShippedData(work.path(), "", prompter);

    // Exactly one prompt is shown, under the program's caption, and it names the folder.
    ASSERT_EQ(prompter.entries().size(), 1u);
    EXPECT_EQ(prompter.entries()[0].caption, "Quenda Manager");
    EXPECT_EQ(prompter.entries()[0].text,
              "This folder has no product catalogue (prodid.ini), so no device can be managed here:\n" + work.path() +
                  "\nCopy the catalogue and the definition files shipped with the program into it?");
    EXPECT_TRUE(work.exists("prodid.ini"));
    EXPECT_TRUE(work.exists("QX100_2.1.dcf"));
    EXPECT_TRUE(work.exists("loopTestData.txt"));
    EXPECT_TRUE(work.exists("QuendaManager.html"));
    EXPECT_TRUE(work.exists("help/main_window.png")) << "the help's pictures go with it";
    // The Yes answer adds shipped files, but an existing file that is not shipped is left
    // unchanged.
    EXPECT_EQ(work.read("settings.txt"), "mine") << "the user's own files are never replaced";
    // The expected count is every shipped data file in the test data folder plus every regular
    // file in its help subfolder. So the return value counts the help pictures too.
    int shipped = 0;
    for (const auto& entry : std::filesystem::directory_iterator(test::dataDir()))
        shipped += isShippedDataFile(entry.path().filename().string()) ? 1 : 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(test::dataDir()) / "help"))
        shipped += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(copied, shipped);
}

TEST(ShippedDataOffer, NoCopiesNothingAndAFolderWithCatalogueIsNotAsked)
{
    test::TempDir declined;
    test::RecordingPrompter prompter;
    prompter.queueAnswer(Answer::No);
    // Declining returns 0 and writes no catalogue.
    EXPECT_EQ(offerShippedData(declined.path(), "", prompter), 0);
    EXPECT_FALSE(declined.exists("prodid.ini"));

    test::TempDir ready;
    // A catalogue with one product means nothing is offered: the prompter records no entry at all.
    ready.write("prodid.ini", "\n[1]\nName : Mine \nID : 77\n");
    test::RecordingPrompter silent;
    EXPECT_EQ(offerShippedData(ready.path(), "", silent), 0);
    EXPECT_TRUE(silent.entries().empty());
}

TEST(ShippedDataOffer, AnEmptyCatalogueIsOfferedToBeReplaced)
{
    test::TempDir work;
    // An empty catalogue is treated like a missing one, but the prompt text asks to replace it.
    work.write("prodid.ini", "");
    // This definition file's name matches a shipped one. The test checks that it keeps its content
    // even after a Yes.
    work.write("QX100_2.1.dcf", "my own");
    test::RecordingPrompter prompter;
    prompter.queueAnswer(Answer::Yes);
    EXPECT_GT(offerShippedData(work.path(), "", prompter), 0);
    ASSERT_EQ(prompter.entries().size(), 1u);
    EXPECT_EQ(prompter.entries()[0].text,
              "The product catalogue of this folder (prodid.ini) holds no product, so no device can be managed here:\n" +
                  work.path() +
                  "\nReplace it with the catalogue shipped with the program and copy the definition files into the "
                  "folder?");
    // The replaced catalogue must read back with at least one entry.
    ProductCatalogue catalogue(work.file("prodid.ini"));
    ASSERT_EQ(catalogue.read(), ProductCatalogue::ReadResult::Read);
    EXPECT_GT(catalogue.entryCount(), 0) << "the empty catalogue was replaced";
    EXPECT_EQ(work.read("QX100_2.1.dcf"), "my own") << "other files of the folder are kept";
}

TEST(ShippedData, InstalledDataBesideTheProgramIsFound)
{
    test::TempDir root;
    // The test builds a usr/bin plus usr/share/quenda layout under a temporary root. The share
    // folder must be among the candidates found from the bin folder.
    std::filesystem::create_directories(root.file("usr/bin"));
    std::filesystem::create_directories(root.file("usr/share/quenda"));
    root.write("usr/share/quenda/prodid.ini", "");
    const auto candidates = shippedDataCandidates(root.file("usr/bin"));
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), root.file("usr/share/quenda")), candidates.end())
        << "the installed folder is looked at";
}

}  // namespace
}  // namespace quenda
