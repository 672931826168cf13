/*
 * Tests how the file operations write the values shown in a configuration list to a text file,
 * read such a file back into the list, or compare the file with the list. Every path reports
 * through the recording prompter, so each test checks the exact number, caption and text of its
 * messages. The fixture tests use the eight-row list of ConfigurationFixture.
 * ClassedConfigurationTest loads a shipped definition with several classes and switches the class
 * filter between saving and loading, to check that saved values are paired with rows by parameter
 * key and not by position.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "config/configuration_file_operations.h"
#include "configuration_fixture.h"
#include "common/atomic_file.h"
#include "config/definition_key.h"
#include "support/shipped_data.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

using Entry = test::RecordingPrompter::Entry;

class ConfigurationFileOperationsTest : public test::ConfigurationFixture {
protected:
    // Checks that exactly one message was recorded, with this caption and text, then clears the
    // prompter so the next step of the same test starts from no messages.
    void expectOnlyMessage(const std::string& caption, std::string_view text)
    {
        ASSERT_EQ(m_prompter.entries().size(), 1u);
        EXPECT_EQ(m_prompter.entries()[0].caption, caption);
        EXPECT_EQ(m_prompter.entries()[0].text, text);
        m_prompter.clear();
    }

    test::TempDir m_dir;
    ConfigurationFileOperations m_operations{m_list, m_prompter};
};

constexpr auto kSavedText = "3 \t 90 \t 2.1 \n"
                            "[0]\t dev\n"
                            "[1]\t 9600__bps\n"
                            "[2]\t Off\n"
                            "[3]\t Auto\n"
                            "[4]\t 2.1.0\n"
                            "[5]\t 30__sec\n"
                            "<parameter keys>\n0 1.1.1\n1 1.1.2\n2 1.1.3\n3 1.1.4\n4 1.1.5\n5 1.1.6\n";

TEST_F(ConfigurationFileOperationsTest, SavesShownValuesUpToTheFirstRowWithoutParameter)
{
    const DeviceRow device = this->device();
    ASSERT_TRUE(m_operations.saveConfiguration(&device, 3, m_dir.file("dev.CNF")));
    // The hidden row at position 6 ends the file: "Location" is not saved.
    EXPECT_EQ(m_dir.read("dev.CNF"), kSavedText);
    EXPECT_TRUE(m_prompter.entries().empty());
    // Saving again replaces the file whole, with no leftover of a temporary file.
    m_list.setValueByDisplayRow(DeviceName, "");
    ASSERT_TRUE(m_operations.saveConfiguration(&device, 0, m_dir.file("dev.CNF")));
    const std::string header = "0 \t 90 \t 2.1 \n[0]\t <none>\n[1]\t 9600__bps\n";
    EXPECT_EQ(m_dir.read("dev.CNF").substr(0, header.size()), header);
    EXPECT_FALSE(m_dir.exists("dev.CNF.new"));
}

TEST_F(ConfigurationFileOperationsTest, SavedFilesAreReadableByTheirOwnerOnly)
{
    // A saved configuration holds the device's user name and password.
    const DeviceRow device = this->device();
    // The existing file starts with mode 0644, so the loop checks both a newly created file and a
    // replaced one whose wider permissions must end up as 0600.
    m_dir.write("old.CNF", "replaced");
    ASSERT_EQ(::chmod(m_dir.file("old.CNF").c_str(), 0644), 0);
    for (const char* name : {"new.CNF", "old.CNF"}) {
        ASSERT_TRUE(m_operations.saveConfiguration(&device, 3, m_dir.file(name)));
        struct stat info {};
        ASSERT_EQ(::stat(m_dir.file(name).c_str(), &info), 0);
        // Masking with 0777 keeps only the permission bits and drops the file-type bits of
        // st_mode.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}

TEST_F(ConfigurationFileOperationsTest, LoadingBackRestoresAndMarksOnlyChangedReadWriteRows)
{
    const DeviceRow device = this->device();
    ASSERT_TRUE(m_operations.saveConfiguration(&device, 3, m_dir.file("dev.CNF")));
    // Two read-write rows (name, baud) and two read-only rows (Link, Firmware) are changed. The
    // load restores only the read-write ones, so Link and Firmware keep "Fixed" and "9.9".
    // Location is absent from the file and stays "lab".
    m_list.setValueByDisplayRow(DeviceName, "other");
    m_list.setValueByDisplayRow(BaudRate, "19200  bps");
    m_list.setValueByDisplayRow(Link, "Fixed");
    m_list.setValueByDisplayRow(Firmware, "9.9");

    ASSERT_TRUE(m_operations.loadConfiguration(&device, m_dir.file("dev.CNF")));
    EXPECT_TRUE(m_prompter.entries().empty());
    EXPECT_EQ(values(), (std::vector<QString>{"dev", "9600  bps", "Off", "Fixed", "9.9", "30  sec", "", "lab"}));
    // Read-write rows whose text changed are marked; equal ones and read-only rows are not.
    const std::vector<bool> marked{true, true, false, false, false, false, false, false};
    for (int row = 0; row < RowCount; ++row)
        EXPECT_EQ(m_list.isModified(row), marked[static_cast<size_t>(row)]) << "row " << row;
}

TEST_F(ConfigurationFileOperationsTest, NoneEmptiesAnyRowAndRowsBeyondTheListChangeNothing)
{
    const DeviceRow device = this->device();
    ASSERT_TRUE(m_operations.applySavedText(&device, "0 \t 90 \t 2.1 \n"
                                                     "[4]\t <none>\n"
                                                     "[3]\t Fixed\n"
                                                     "[7]\t new_place\n"
                                                     "[8]\t beyond\n"
                                                     "[-1]\t before\n"
                                                     "[700000]\t far\n"));
    EXPECT_EQ(values(), (std::vector<QString>{"dev", "9600  bps", "Off", "Auto", "", "30  sec", "", "new place"}));
    EXPECT_FALSE(m_list.isModified(Firmware));
    EXPECT_TRUE(m_list.isModified(Location));
    EXPECT_EQ(m_list.rowCount(), RowCount);
}

TEST_F(ConfigurationFileOperationsTest, ValuesLongerThanTheReadingLimitAreNotApplied)
{
    const DeviceRow device = this->device();
    // A value of exactly kSavedValueLength characters is applied and marked. One character more
    // leaves Location at "lab" and unmarked, while the load as a whole still succeeds.
    const std::string limit(kSavedValueLength, 'a');
    ASSERT_TRUE(m_operations.applySavedText(&device, "0 \t 90 \t 2.1 \n"
                                                     "[0]\t " + limit + "\n"
                                                     "[7]\t " + limit + "b\n"));
    EXPECT_EQ(value(DeviceName), QString::fromStdString(limit));
    EXPECT_TRUE(m_list.isModified(DeviceName));
    EXPECT_EQ(value(Location), "lab");
    EXPECT_FALSE(m_list.isModified(Location));
}

TEST_F(ConfigurationFileOperationsTest, FilesOfAnotherProductOrVersionAreRefused)
{
    const DeviceRow device = this->device();
    // Each header differs from the device's product 90 and firmware 2.1: another product id,
    // versions that only start with "2.1", no fields, or no text at all. All are refused with the
    // same message, and the [0] line is not applied.
    for (const char* header : {"0 \t 91 \t 2.1 \n", "0 \t 90 \t 2.10 \n", "0 \t 90 \t 2.1.0 \n", "garbage", ""}) {
        SCOPED_TRACE(header);
        EXPECT_FALSE(m_operations.applySavedText(&device, std::string(header) + "[0]\t changed\n"));
        expectOnlyMessage("Error", "Saved file not match. Wrong product id & version.");
        EXPECT_EQ(value(DeviceName), "dev");
        EXPECT_FALSE(m_list.isModified(DeviceName));
    }
}

TEST_F(ConfigurationFileOperationsTest, WithoutDeviceNothingIsWrittenOrApplied)
{
    m_dir.write("in.CNF", "0 \t 90 \t 2.1 \n[0]\t changed\n");
    // With a null device, save and load both stop with "No Selected Device !!": no output file is
    // created and the existing input file is not applied.
    EXPECT_FALSE(m_operations.saveConfiguration(nullptr, 0, m_dir.file("out.CNF")));
    expectOnlyMessage("Error", "No Selected Device !!");
    EXPECT_FALSE(m_dir.exists("out.CNF"));
    EXPECT_FALSE(m_operations.loadConfiguration(nullptr, m_dir.file("in.CNF")));
    expectOnlyMessage("Error", "No Selected Device !!");
    EXPECT_EQ(value(DeviceName), "dev");
}

TEST_F(ConfigurationFileOperationsTest, FilesThatCannotBeOpenedAreReported)
{
    const DeviceRow device = this->device();
    // The folder does not exist, so the file cannot be created; both failures carry an empty
    // caption.
    EXPECT_FALSE(m_operations.saveConfiguration(&device, 0, m_dir.file("no/such/folder/out.CNF")));
    expectOnlyMessage("", "File Open Error");
    EXPECT_FALSE(m_operations.loadConfiguration(&device, m_dir.file("missing.CNF")));
    expectOnlyMessage("", "File Open Error");
}

TEST_F(ConfigurationFileOperationsTest, AFileThatCannotBeReadIsNamedWithTheReason)
{
    const DeviceRow device = this->device();
    EXPECT_FALSE(m_operations.loadConfiguration(&device, m_dir.file("missing.CNF")));
    ASSERT_EQ(m_prompter.entries().size(), 1u);
    // The cause names the file followed by the system's error text. Given the temporary folder
    // itself, compareWithFile returns nullopt with "File Open Error", and the folder's path heads
    // the cause.
    EXPECT_EQ(m_prompter.entries()[0].cause, m_dir.file("missing.CNF") + ": No such file or directory");
    m_prompter.clear();
    EXPECT_EQ(m_operations.compareWithFile(&device, m_dir.path()), std::nullopt);
    ASSERT_EQ(m_prompter.entries().size(), 1u);
    EXPECT_EQ(m_prompter.entries()[0].text, "File Open Error");
    EXPECT_TRUE(m_prompter.entries()[0].cause.starts_with(m_dir.path() + ": ")) << m_prompter.entries()[0].cause;
}

TEST_F(ConfigurationFileOperationsTest, OneFileForManyDevicesKeepsEachDevicesOwnName)
{
    const DeviceRow device = this->device();
    ASSERT_TRUE(m_operations.saveConfiguration(&device, 3, m_dir.file("dev.CNF")));
    m_list.setValueByDisplayRow(DeviceName, "unit 7");
    m_list.setValueByDisplayRow(BaudRate, "19200  bps");
    // KeepUnitIdentity leaves the unit's own name as it is and unmarked, while the other saved
    // values are still applied and marked. This lets one file serve several units.
    ASSERT_TRUE(m_operations.loadConfiguration(&device, m_dir.file("dev.CNF"), LoadScope::KeepUnitIdentity));
    EXPECT_EQ(value(DeviceName), "unit 7");
    EXPECT_FALSE(m_list.isModified(DeviceName));
    EXPECT_EQ(value(BaudRate), "9600  bps");
    EXPECT_TRUE(m_list.isModified(BaudRate));
}

TEST_F(ConfigurationFileOperationsTest, ComparingWithAFileMarksTheSettableRowsThatDiffer)
{
    const DeviceRow device = this->device();
    ASSERT_TRUE(m_operations.saveConfiguration(&device, 3, m_dir.file("dev.CNF")));
    // Four rows are changed but only BaudRate and Timeout differ in a compared row, so the
    // returned count is 2 and nothing is reported.
    m_list.setValueByDisplayRow(DeviceName, "other");
    m_list.setValueByDisplayRow(BaudRate, "19200  bps");
    m_list.setValueByDisplayRow(Link, "Fixed");
    m_list.setValueByDisplayRow(Timeout, "");

    const auto marked = m_operations.markDifferencesFromFile(&device, m_dir.file("dev.CNF"));
    ASSERT_EQ(marked, 2u);
    EXPECT_TRUE(m_prompter.entries().empty());
    // The name is the unit's own; Link is read-only: neither is compared.
    const std::vector<bool> expected{false, true, false, false, false, true, false, false};
    for (int row = 0; row < RowCount; ++row)
        EXPECT_EQ(m_list.hasDifferenceMark(row), expected[static_cast<size_t>(row)]) << "row " << row;
    // The tooltip shows the saved text with the file's underscores turned back into spaces.
    EXPECT_EQ(m_list.index(Timeout, ConfigurationListModel::ColValue).data(Qt::ToolTipRole).toString(),
              "Saved value: 30  sec");
    EXPECT_FALSE(m_list.isModified(BaudRate)) << "comparing changes nothing that Set would send";

    // Changing only the firmware to 2.2 makes the header mismatch. Each of the three refusals
    // returns nullopt with one message, and the earlier marks remain.
    DeviceRow wrong = this->device();
    wrong.setField(ColFirmware, "2.2");
    EXPECT_EQ(m_operations.markDifferencesFromFile(&wrong, m_dir.file("dev.CNF")), std::nullopt);
    expectOnlyMessage("Error", "Saved file not match. Wrong product id & version.");
    EXPECT_EQ(m_operations.markDifferencesFromFile(&device, m_dir.file("missing.CNF")), std::nullopt);
    expectOnlyMessage("", "File Open Error");
    EXPECT_EQ(m_operations.markDifferencesFromFile(nullptr, m_dir.file("dev.CNF")), std::nullopt);
    expectOnlyMessage("Error", "No Selected Device !!");
    EXPECT_TRUE(m_list.hasDifferenceMark(BaudRate)) << "a refused comparison leaves the marks as they were";
}

// The shipped definition of a product with several classes, every row given a distinct value.
class ClassedConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copies the shipped definition into the temporary folder and loads it. Every shown row
        // then gets the distinct value "v<row>", so a value landing in the wrong row would show.
        test::copyShippedData(m_dir.path(), {"QX200_2.1.dcf"});
        const auto text = readWholeFile(m_dir.file("QX200_2.1.dcf"));
        ASSERT_TRUE(text);
        ASSERT_EQ(m_model.loadText(*text, "QX200_2.1.dcf", DefinitionKey{7, 2, 1}), DefinitionLoad::Loaded);
        m_list.showLoadedRows();
        for (int row = 0; row < m_list.rowCount(); ++row)
            m_list.setValueByDisplayRow(row, QStringLiteral("v%1").arg(row));
        // m_network is the filter index of the "Network" entry. It must be above 0, since the test
        // below uses entry 0 to show every class.
        m_network = static_cast<int>(m_list.classFilterEntries().indexOf("Network"));
        ASSERT_GT(m_network, 0);
    }

    DeviceRow device() const
    {
        DeviceRow row;
        row.fields = {"dev", "127.0.0.2", "00:11:22:aa:bb:cc", "QX200", "2.1", "8", "8", "Quick", std::string(kStatusGetSuccess)};
        return row;
    }

    // The rows shown, as identifier=value.
    std::vector<std::string> shown() const
    {
        std::vector<std::string> rows;
        for (int row = 0; row < m_list.rowCount(); ++row)
            rows.push_back(m_list.identifier(row) + "=" + m_list.value(row).toStdString());
        return rows;
    }

    // Shows a class filter entry with its values as the device reports them.
    void showEntryRead(int entry, const std::vector<std::string>& before)
    {
        // The new filter shows other rows with values of their own. The loop copies each row's
        // value from the list taken before, matched by identifier, so each parameter keeps one
        // value whatever the filter.
        m_list.showClassEntry(entry);
        for (int row = 0; row < m_list.rowCount(); ++row)
            for (const std::string& pair : before)
                if (pair.starts_with(m_list.identifier(row) + "="))
                    m_list.setValueByDisplayRow(row, QString::fromStdString(pair.substr(pair.find('=') + 1)));
    }

    test::TempDir m_dir;
    test::RecordingPrompter m_prompter;
    ParameterModel m_model{m_prompter};
    ConfigurationListModel m_list{m_model};
    ConfigurationFileOperations m_operations{m_list, m_prompter};
    int m_network = 0;
};

TEST_F(ClassedConfigurationTest, CompareAndLoadPairEachSavedValueWithItsOwnParameterWhateverTheFilter)
{
    const DeviceRow device = this->device();
    const std::vector<std::string> all = shown();
    // Saved with index 0 while every class is shown; the filter is then switched to Network with
    // the same values.
    ASSERT_TRUE(m_operations.saveConfiguration(&device, 0, m_dir.file("all.CNF")));
    showEntryRead(m_network, all);
    const std::vector<std::string> network = shown();
    ASSERT_GT(network.size(), 1u);

    // Saved with every class shown, compared with Network shown: nothing differs.
    EXPECT_EQ(m_operations.compareWithFile(&device, m_dir.file("all.CNF")), std::vector<ValueDifference>{});
    EXPECT_TRUE(m_prompter.entries().empty());

    // One changed Network value is the one difference, with its own saved value (the gateway:
    // the unit's own address is not compared).
    const int changed = 3;
    ASSERT_EQ(m_list.accessCode(changed), AccessCode::ReadWrite);
    const QString saved = m_list.value(changed);
    m_list.setValueByDisplayRow(changed, "edited");
    const auto differences = m_operations.compareWithFile(&device, m_dir.file("all.CNF"));
    ASSERT_TRUE(differences);
    ASSERT_EQ(differences->size(), 1u);
    EXPECT_EQ((*differences)[0].row, changed);
    EXPECT_EQ((*differences)[0].right, saved.toStdString());

    // Loading it with Network shown puts the Network value back where it was and nowhere else.
    ASSERT_TRUE(m_operations.loadConfiguration(&device, m_dir.file("all.CNF")));
    EXPECT_EQ(shown(), network);
    EXPECT_TRUE(m_list.isModified(changed));

    // Saved with Network shown, loaded with every class shown: the Network rows take the values.
    m_list.setValueByDisplayRow(changed, "network edit");
    ASSERT_TRUE(m_operations.saveConfiguration(&device, 0, m_dir.file("network.CNF")));
    showEntryRead(0, all);
    ASSERT_TRUE(m_operations.loadConfiguration(&device, m_dir.file("network.CNF")));
    std::vector<std::string> expected = all;
    // key is the identifier of the edited Network row; only the row with that identifier in the
    // full list is expected to change.
    const std::string key = network[changed].substr(0, network[changed].find('='));
    for (std::string& row : expected)
        if (row.starts_with(key + "="))
            row = key + "=network edit";
    EXPECT_EQ(shown(), expected);
    EXPECT_TRUE(m_prompter.entries().empty());
}

TEST_F(ClassedConfigurationTest, AFileWhoseRowsCannotBePairedIsRefusedAndNothingApplied)
{
    const DeviceRow device = this->device();
    // Two rows without parameter keys: no list of the product writes two rows, and the lists
    // differ in what their first row is.
    const std::vector<std::string> before = shown();
    const std::string text = "0 \t QX200 \t 2.1 \n[0]\t changed\n[1]\t changed\n";
    EXPECT_FALSE(m_operations.applySavedText(&device, text));
    ASSERT_EQ(m_prompter.entries().size(), 1u);
    EXPECT_EQ(m_prompter.entries()[0].caption, "Error");
    EXPECT_TRUE(m_prompter.entries()[0].text.starts_with("The saved file is not applied: it names no parameter keys"))
        << m_prompter.entries()[0].text;
    EXPECT_EQ(shown(), before);
}

}  // namespace
}  // namespace quenda
