#include <filesystem>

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
    EXPECT_EQ(m_dir.read("Registration.txt"),
              "dev0 10.0.0.0 00:01:02:0a:0b:00 01 1.0 2 probe STATUS_CORRECT_ID\n"
              "dev1 10.0.0.1 00:01:02:0a:0b:01 01 1.0 2 probe STATUS_EMPTY_ID\n"
              "dev2 10.0.0.2 00:01:02:0a:0b:02 01 1.0 2 probe STATUS_EMPTY_ID\n");
    EXPECT_FALSE(table().isModified());

    TempDir& dir = m_dir;
    RecordingPrompter prompter;
    Console second(WorkingDirectory(dir.path()), prompter);
    second.deviceList().readDeviceList();
    ASSERT_EQ(second.devices().count(), 3);
    EXPECT_EQ(second.devices().field(0, ColStatus), kStatusCorrectId);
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
    table().setField(0, ColStatus, std::string(kStatusCorrectId));
    ASSERT_TRUE(list().writeDeviceList());
    EXPECT_EQ(m_dir.read("Registration.txt"), "dev0 10.0.0.0 00:01:02:0a:0b:00 01 1.0 2 probe STATUS_EMPTY_ID\n");
}

TEST_F(DeviceListFile, AFileThatCannotBeWrittenIsReported)
{
    addDevices(1);
    std::filesystem::create_directory(m_dir.file("Registration.txt"));
    EXPECT_FALSE(list().writeDeviceList());
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].caption, "Error");
    EXPECT_EQ(m_prompter.messages()[0].text, DeviceList::kWriteFailedText);
}

TEST_F(DeviceListFile, DevicesBeyondTheTablesCapacityStayInTheFile)
{
    std::string text;
    for (int i = 0; i < 702; ++i)
        text += "d" + std::to_string(i) + " 10.0.0.1 m" + std::to_string(i) + " 01 1.0 2 probe STATUS_EMPTY_ID\n";
    m_dir.write("Registration.txt", text);
    list().readDeviceList();
    EXPECT_EQ(table().count(), 700);
    EXPECT_EQ(list().addDevice(device("new", "10.0.0.2", "00:01:02:0a:0b:0c")), -1);
    ASSERT_EQ(m_prompter.messages().size(), 1u);
    EXPECT_EQ(m_prompter.messages()[0].text, DeviceList::kTableFullText);

    table().removeDevice(0);
    ASSERT_TRUE(list().writeDeviceList());
    const std::string written = m_dir.read("Registration.txt");
    EXPECT_EQ(written.rfind("d1 ", 0), 0u);
    EXPECT_NE(written.find("\nd700 10.0.0.1 m700 "), std::string::npos);
    EXPECT_NE(written.find("\nd701 10.0.0.1 m701 "), std::string::npos);
}

}  // namespace
}  // namespace quenda::test
