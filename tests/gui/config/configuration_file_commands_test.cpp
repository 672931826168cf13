/*
 * Tests the save and load commands that stand between a file dialog, the device table and the file
 * operations. The scripted chooser answers the dialogs, the fixture's list supplies the values and
 * the prompter records every message. SetUp adds two devices, renames the second and selects it,
 * so the selected row is 1. It also makes the temporary folder current, and TearDown restores the
 * starting directory; this matters because the chooser can move the current directory as a real
 * dialog may.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "config/configuration_file_operations.h"
#include "config/gui/configuration_file_chooser.h"
#include "config/gui/configuration_file_commands.h"
#include "configuration_fixture.h"
#include "inventory/device_table.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

// Answers the file dialogs with a scripted path, records what they were offered, and moves
// the current directory as a dialog may.
class ScriptedChooser final : public ConfigurationFileChooser {
public:
    // Records each proposed name, so a test can check that save offered the selected device's
    // name.
    std::optional<std::string> chooseFileToSave(const std::string& proposedName) override
    {
        proposed.push_back(proposedName);
        return answer();
    }
    std::optional<std::string> chooseFileToLoad() override { return answer(); }

    std::optional<std::string> path;
    std::string wanderTo;
    std::vector<std::string> proposed;
    int asked = 0;

private:
    // Counts every question, and when wanderTo is set it changes the process's current directory
    // before answering, so a test can check that the commands bring the working directory back. An
    // unset path answers like a cancelled dialog.
    std::optional<std::string> answer()
    {
        ++asked;
        if (!wanderTo.empty())
            std::filesystem::current_path(wanderTo);
        return path;
    }
};

class ConfigurationFileCommandsTest : public test::ConfigurationFixture {
protected:
    void SetUp() override
    {
        test::ConfigurationFixture::SetUp();
        // "elsewhere" is the folder the chooser wanders into in SaveThenLoadRoundTrips.
        std::filesystem::create_directory(m_dir.file("elsewhere"));
        std::filesystem::current_path(m_dir.path());
        m_devices.appendRow(device());
        m_devices.appendRow(device());
        // Only row 1 is renamed, so the proposed name "second" shows which row the command read.
        m_devices.setField(1, ColName, "second");
        m_devices.setSelectedRow(1);
    }
    void TearDown() override { std::filesystem::current_path(m_startDirectory); }

    std::filesystem::path m_startDirectory = std::filesystem::current_path();
    test::TempDir m_dir;
    DeviceTable m_devices;
    ScriptedChooser m_chooser;
    ConfigurationFileOperations m_operations{m_list, m_prompter};
    ConfigurationFileCommands m_commands{m_operations, m_chooser, m_devices, m_prompter, WorkingDirectory(m_dir.path())};
};

TEST_F(ConfigurationFileCommandsTest, SaveProposesTheDeviceNameAndAddsTheExtensionWhenTheNameHasNone)
{
    // "chosen" has no extension, so the file becomes chosen.CNF; "kept.cnf" below already has one
    // and is written under that name.
    m_chooser.path = m_dir.file("chosen");
    ASSERT_TRUE(m_commands.save());
    EXPECT_EQ(m_chooser.proposed, std::vector<std::string>{"second"});
    ASSERT_TRUE(m_dir.exists("chosen.CNF"));
    // The device's index in the table heads the file.
    EXPECT_EQ(m_dir.read("chosen.CNF").substr(0, 14), "1 \t 90 \t 2.1 \n");
    EXPECT_TRUE(m_prompter.entries().empty());

    m_chooser.path = m_dir.file("kept.cnf");
    ASSERT_TRUE(m_commands.save());
    EXPECT_TRUE(m_dir.exists("kept.cnf"));
    EXPECT_FALSE(m_dir.exists("kept.cnf.CNF"));
}

TEST_F(ConfigurationFileCommandsTest, ExtensionRuleLooksAtTheFileNameOnly)
{
    // Only the last path component decides: "dir.d/a" gains the extension despite the dot in its
    // folder, while "a." counts as already having one.
    const std::pair<std::string, std::string> cases[] = {
        {"/tmp/a", "/tmp/a.CNF"},
        {"/tmp/a.txt", "/tmp/a.txt"},
        {"/tmp/dir.d/a", "/tmp/dir.d/a.CNF"},
        {"a.", "a."},
        {"rel/dev_1", "rel/dev_1.CNF"},
    };
    for (const auto& [chosen, expected] : cases)
        EXPECT_EQ(withConfigurationExtension(chosen), expected);
}

TEST_F(ConfigurationFileCommandsTest, SaveWithoutSelectedDeviceAsksNoFile)
{
    // With no selected row, save fails before any dialog opens (asked stays 0) and reports one
    // message with an empty caption.
    m_devices.setSelectedRow(DeviceTable::kNoRow);
    EXPECT_FALSE(m_commands.save());
    EXPECT_EQ(m_chooser.asked, 0);
    ASSERT_EQ(m_prompter.entries().size(), 1u);
    EXPECT_EQ(m_prompter.entries()[0].caption, "");
    EXPECT_EQ(m_prompter.entries()[0].text, "No Selected Data!!");
}

TEST_F(ConfigurationFileCommandsTest, CancelledDialogsDoNothing)
{
    // path is unset, so both dialogs answer as cancelled: nothing is reported and the device name
    // keeps its fixture value.
    EXPECT_FALSE(m_commands.save());
    EXPECT_FALSE(m_commands.load());
    EXPECT_EQ(m_chooser.asked, 2);
    EXPECT_TRUE(m_prompter.entries().empty());
    EXPECT_EQ(value(DeviceName), "dev");
}

TEST_F(ConfigurationFileCommandsTest, SaveThenLoadRoundTripsAndTheWorkingDirectoryComesBack)
{
    // Each dialog moves into "elsewhere"; the checks after save, after load and after a failed
    // load show that the commands return to the temporary folder after each of them.
    m_chooser.wanderTo = m_dir.file("elsewhere");
    m_chooser.path = m_dir.file("round");
    ASSERT_TRUE(m_commands.save());
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), m_dir.path()));

    // The value is changed between save and load so that the load has something to restore; it
    // brings back "9600  bps" and marks the row as modified.
    m_list.setValueByDisplayRow(BaudRate, "115200  bps");
    m_chooser.path = m_dir.file("round.CNF");
    ASSERT_TRUE(m_commands.load());
    EXPECT_EQ(value(BaudRate), "9600  bps");
    EXPECT_TRUE(m_list.isModified(BaudRate));
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), m_dir.path()));

    m_chooser.path = m_dir.file("missing.CNF");
    EXPECT_FALSE(m_commands.load());
    ASSERT_EQ(m_prompter.entries().size(), 1u);
    EXPECT_EQ(m_prompter.entries()[0].text, "File Open Error");
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), m_dir.path()));
}

}  // namespace
}  // namespace quenda
