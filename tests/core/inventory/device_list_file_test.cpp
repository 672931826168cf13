/*
 * Tests reading and writing Registration.txt: one line per device with blank-separated fields,
 * where name blanks become "_". The status written comes from the credential store, not from the
 * table. writeDeviceListIfChanged writes only when the table changed what the file would hold.
 * Lines beyond the table's 700 rows are written back unchanged. The interface names live in
 * Registration.interfaces.txt as "MAC name" lines, which are read without complaint when damaged
 * and never replace an unreadable file.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "device_list_fixture.h"

namespace quenda::test {
namespace {

using DeviceListFile = DeviceListFixture;

TEST_F(DeviceListFile, MissingFileGivesAnEmptyTableWithoutAMessage)
{
    list().readDeviceList();
    EXPECT_EQ(table().count(), 0);
    EXPECT_TRUE(m_prompter.entries().empty());
}

TEST_F(DeviceListFile, WritesStatusFromTheStoreAndReadsItBack)
{
    addDevices(3);
    table().setField(0, ColStatus, std::string(kStatusGetSuccess));
    table().setField(1, ColStatus, std::string(kStatusCorrectId));
    storeCredentials({{"00:01:02:0A:0B:00", "u", "p"}});
    ASSERT_TRUE(list().writeDeviceList());
    // Row 0 shows GET_SUCCESS and has stored credentials, so it is written STATUS_CORRECT_ID. Row
    // 1 shows CORRECT_ID but has none, so it is written STATUS_EMPTY_ID.
    EXPECT_EQ(m_dir.read("Registration.txt"),
              "dev0 10.0.0.0 00:01:02:0a:0b:00 01 1.0 2 probe STATUS_CORRECT_ID\n"
              "dev1 10.0.0.1 00:01:02:0a:0b:01 01 1.0 2 probe STATUS_EMPTY_ID\n"
              "dev2 10.0.0.2 00:01:02:0a:0b:02 01 1.0 2 probe STATUS_EMPTY_ID\n");
    EXPECT_FALSE(table().isModified());

    TempDir& dir = m_dir;
    RecordingPrompter prompter;
    // A second console over the same folder reads the file just written.
    Console second(WorkingDirectory(dir.path()), prompter);
    second.deviceList().readDeviceList();
    ASSERT_EQ(second.devices().count(), 3);
    EXPECT_EQ(second.devices().field(0, ColStatus), "STATUS_CORRECT_ID");
    EXPECT_EQ(second.devices().field(0, ColPortCount), "4");
    EXPECT_EQ(second.devices().rows()[2], table().rows()[2]);
    EXPECT_FALSE(second.devices().isModified());
}

TEST_F(DeviceListFile, ClearedCredentialsAreWrittenAsEmptyWhateverTheRowShowed)
{
    addDevices(1);
    storeCredentials({{"00:01:02:0A:0B:00", "u", "p"}});
    list().select(0);
    list().clearAllCredentials();
    // The status is set after clearing, but with no stored credentials it is still written as
    // empty.
    table().setField(0, ColStatus, std::string(kStatusCorrectId));
    ASSERT_TRUE(list().writeDeviceList());
    EXPECT_EQ(m_dir.read("Registration.txt"), "dev0 10.0.0.0 00:01:02:0a:0b:00 01 1.0 2 probe STATUS_EMPTY_ID\n");
}

// At exit the file is written only when the table changed what it holds. The file is removed
// after reading, so any write shows.
TEST_F(DeviceListFile, ExitWritesTheFileOnlyWhenTheTableChangedIt)
{
    m_dir.write("Registration.txt", "alpha 10.0.0.9 00:01:02:0a:0b:01 01 1.0 2 probe STATUS_EMPTY_ID\n"
                                    "Lab_Rack_1 10.0.0.10 00:01:02:0a:0b:02 04 1.0 2 Quick STATUS_EMPTY_ID\n");
    list().readDeviceList();
    std::filesystem::remove(m_dir.file("Registration.txt"));
    // Returns true when nothing needs writing, and the removed file stays absent.
    EXPECT_TRUE(list().writeDeviceListIfChanged());
    EXPECT_FALSE(m_dir.exists("Registration.txt")) << "nothing changed";

    // Statuses shown only in the table, and a name whose blanks the file writes as "_".
    table().setField(0, ColStatus, "STATUS_GET_SUCCESS");
    // "Lab Rack 1" is written as "Lab_Rack_1", so the file text would be the same.
    table().setField(1, ColName, "Lab Rack 1");
    EXPECT_TRUE(list().writeDeviceListIfChanged());
    EXPECT_FALSE(m_dir.exists("Registration.txt")) << "the file would read the same";

    table().setField(0, ColIp, "10.0.0.7");
    EXPECT_TRUE(list().writeDeviceListIfChanged());
    EXPECT_EQ(m_dir.read("Registration.txt"),
              "alpha 10.0.0.7 00:01:02:0a:0b:01 01 1.0 2 probe STATUS_EMPTY_ID\n"
              "Lab_Rack_1 10.0.0.10 00:01:02:0a:0b:02 04 1.0 2 Quick STATUS_EMPTY_ID\n");
    EXPECT_FALSE(table().isModified());

    std::filesystem::remove(m_dir.file("Registration.txt"));
    EXPECT_TRUE(list().writeDeviceListIfChanged());
    EXPECT_FALSE(m_dir.exists("Registration.txt")) << "nothing changed since the last write";

    // Stored credentials change the status written.
    storeCredentials({{"00:01:02:0A:0B:02", "u", "p"}});
    table().setField(1, ColStatus, "STATUS_CORRECT_ID");
    EXPECT_TRUE(list().writeDeviceListIfChanged());
    EXPECT_EQ(m_dir.read("Registration.txt"),
              "alpha 10.0.0.7 00:01:02:0a:0b:01 01 1.0 2 probe STATUS_EMPTY_ID\n"
              "Lab_Rack_1 10.0.0.10 00:01:02:0a:0b:02 04 1.0 2 Quick STATUS_CORRECT_ID\n");
}

TEST_F(DeviceListFile, AFileThatCannotBeWrittenIsReported)
{
    addDevices(1);
    // A folder with the file's name makes the write fail. The failure yields exactly one Error
    // message.
    std::filesystem::create_directory(m_dir.file("Registration.txt"));
    EXPECT_FALSE(list().writeDeviceList());
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].caption, "Error");
    EXPECT_EQ(m_prompter.messages()[0].text, "Fail to write Registration.txt! The device list is not saved.");
}

TEST_F(DeviceListFile, DevicesBeyondTheTablesCapacityStayInTheFile)
{
    std::string text;
    // 702 lines for a table of 700 rows.
    for (int i = 0; i < 702; ++i)
        text += "d" + std::to_string(i) + " 10.0.0.1 m" + std::to_string(i) + " 01 1.0 2 probe STATUS_EMPTY_ID\n";
    m_dir.write("Registration.txt", text);
    list().readDeviceList();
    EXPECT_EQ(table().count(), 700);
    EXPECT_EQ(list().addDevice(device("new", "10.0.0.2", "00:01:02:0a:0b:0c")), -1);
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].text, "The device list is full (700 devices). Delete a device before adding another one.");

    table().removeDevice(0);
    ASSERT_TRUE(list().writeDeviceList());
    const std::string written = m_dir.read("Registration.txt");
    // rfind with position 0 tests that the text starts with "d1 ": row d0 was removed, and d700
    // and d701 from beyond the table are still written.
    EXPECT_EQ(written.rfind("d1 ", 0), 0u);
    EXPECT_NE(written.find("\nd700 10.0.0.1 m700 "), std::string::npos);
    EXPECT_NE(written.find("\nd701 10.0.0.1 m701 "), std::string::npos);
}

// The interface each device was found through lives beside the device list, whose lines stay
// as they are; a damaged or missing interfaces file costs only the interfaces.
TEST_F(DeviceListFile, InterfacesAreKeptBesideTheDeviceList)
{
    struct Case {
        const char* interfacesFile;  // nullptr: no file
        std::vector<std::string> interfaces;
    };
    // The MAC is matched without regard to case (upper case here, lower case in the device list),
    // and file order does not matter. An unparsable line is skipped. A name of two words is not
    // taken, and neither is the name of an unknown MAC.
    const Case cases[] = {
        {nullptr, {"", ""}},
        {"00:01:02:0A:0B:02 qsite2\n00:01:02:0a:0b:01 eth0\n", {"eth0", "qsite2"}},
        {"garbage\n\xff\xfe\n00:01:02:0A:0B:02 two words\n00:01:02:0A:0B:01 wlan0\n", {"wlan0", ""}},
        {"00:01:02:0A:0B:09 eth0\n", {"", ""}},
    };
    const std::string devices = "alpha 10.0.0.9 00:01:02:0a:0b:01 01 1.0 2 probe STATUS_EMPTY_ID\n"
                                "beta 10.0.0.10 00:01:02:0a:0b:02 04 1.0 2 probe STATUS_EMPTY_ID\n";
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Registration.txt", devices);
        if (c.interfacesFile)
            dir.write("Registration.interfaces.txt", c.interfacesFile);
        RecordingPrompter prompter;
        Console console(WorkingDirectory(dir.path()), prompter);
        console.deviceList().readDeviceList();
        ASSERT_EQ(console.devices().count(), 2);
        const std::string trace = c.interfacesFile ? c.interfacesFile : "no file";
        EXPECT_EQ(console.devices().interfaceName(0), c.interfaces[0]) << trace;
        EXPECT_EQ(console.devices().interfaceName(1), c.interfaces[1]) << trace;
        EXPECT_FALSE(console.devices().isModified()) << "reading changes nothing";
        EXPECT_TRUE(prompter.entries().empty());
    }
}

TEST_F(DeviceListFile, AChangedInterfaceIsWrittenAtExitAndTheDeviceListStaysAsItWas)
{
    const std::string devices = "alpha 10.0.0.9 00:01:02:0a:0b:01 01 1.0 2 probe STATUS_EMPTY_ID\n";
    m_dir.write("Registration.txt", devices);
    list().readDeviceList();
    EXPECT_TRUE(list().writeDeviceListIfChanged());
    // With no interface known, no interfaces file is created.
    EXPECT_FALSE(m_dir.exists("Registration.interfaces.txt")) << "no interface known: no file";

    table().setInterfaceName(0, "qsite1");
    EXPECT_TRUE(table().isModified());
    EXPECT_TRUE(list().writeDeviceListIfChanged());
    // The MAC is written in upper case.
    EXPECT_EQ(m_dir.read("Registration.interfaces.txt"), "00:01:02:0A:0B:01 qsite1\n");
    EXPECT_EQ(m_dir.read("Registration.txt"), devices);

    table().setInterfaceName(0, "");
    EXPECT_TRUE(list().writeDeviceListIfChanged());
    // Clearing the last name rewrites the file empty rather than removing it.
    EXPECT_EQ(m_dir.read("Registration.interfaces.txt"), "");
    EXPECT_EQ(table().interfaceName(7), "") << "a row that does not exist";
}

TEST_F(DeviceListFile, AnUnreadableInterfacesFileIsNeverReplaced)
{
    m_dir.write("Registration.txt", "alpha 10.0.0.9 00:01:02:0a:0b:01 01 1.0 2 probe STATUS_EMPTY_ID\n");
    // A folder in place of the interfaces file. Writing still returns true and leaves the folder.
    std::filesystem::create_directory(m_dir.file("Registration.interfaces.txt"));
    list().readDeviceList();
    table().setInterfaceName(0, "qsite1");
    EXPECT_TRUE(list().writeDeviceListIfChanged());
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.file("Registration.interfaces.txt")));
}

}  // namespace
}  // namespace quenda::test
