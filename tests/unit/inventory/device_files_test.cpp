/*
 * Tests deleteDeviceFiles, which removes the files of one device from the memo and diagnosis
 * folders of a working directory and returns how many it removed. SetUp lays out files for two
 * MACs that differ only in their last byte, plus a folder and a top-level file whose names carry
 * the first MAC.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/working_directory.h"
#include "inventory/device_files.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

using test::TempDir;

class DeviceFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(m_dir.file("memo"));
        std::filesystem::create_directory(m_dir.file("diagnosis"));
        // File names hold the MAC in lowercase with dashes for colons, either at the start of the
        // name or after a "port2_" prefix.
        for (const char* name : {"memo/00-01-02-0a-0b-0c_memo.dat", "memo/00-01-02-0a-0b-0d_memo.dat",
                                 "diagnosis/00-01-02-0a-0b-0c_1.txt", "diagnosis/port2_00-01-02-0a-0b-0c.txt",
                                 "diagnosis/00-01-02-0a-0b-0d_1.txt", "00-01-02-0a-0b-0c_outside.txt"})
            m_dir.write(name, "x");
        std::filesystem::create_directory(m_dir.file("diagnosis/00-01-02-0a-0b-0c_folder"));
    }

    TempDir m_dir;
    WorkingDirectory m_workDir{m_dir.path()};
};

TEST_F(DeviceFilesTest, DeletesTheFilesOfExactlyOneDevice)
{
    // 3 counts the memo file and the two diagnosis files of the ...0c device; the ...0d files, the
    // folder named like them and the file outside both folders all stay.
    EXPECT_EQ(deleteDeviceFiles(m_workDir, "00:01:02:0a:0b:0c"), 3);
    EXPECT_FALSE(m_dir.exists("memo/00-01-02-0a-0b-0c_memo.dat"));
    EXPECT_FALSE(m_dir.exists("diagnosis/00-01-02-0a-0b-0c_1.txt"));
    EXPECT_FALSE(m_dir.exists("diagnosis/port2_00-01-02-0a-0b-0c.txt"));
    EXPECT_TRUE(m_dir.exists("memo/00-01-02-0a-0b-0d_memo.dat"));
    EXPECT_TRUE(m_dir.exists("diagnosis/00-01-02-0a-0b-0d_1.txt"));
    EXPECT_TRUE(m_dir.exists("diagnosis/00-01-02-0a-0b-0c_folder"));
    EXPECT_TRUE(m_dir.exists("00-01-02-0a-0b-0c_outside.txt"));
}

TEST_F(DeviceFilesTest, AnEmptyOrDamagedMacDeletesNothing)
{
    // Each of these returns 0: empty text, too few or too many groups, a path prefix, and a
    // non-hex digit 'g' in the last group.
    for (const char* mac : {"", "0", "-", "00:01:02", "00:01:02:0a:0b:0c:0d", "../00:01:02:0a:0b:0c", "00:01:02:0a:0b:0g"})
        EXPECT_EQ(deleteDeviceFiles(m_workDir, mac), 0) << mac;
    EXPECT_TRUE(m_dir.exists("memo/00-01-02-0a-0b-0c_memo.dat"));
    EXPECT_TRUE(m_dir.exists("memo/00-01-02-0a-0b-0d_memo.dat"));
}

TEST(DeviceFiles, MissingFoldersDeleteNothing)
{
    TempDir dir;
    // A fresh temp directory with neither folder gives 0 rather than failing.
    EXPECT_EQ(deleteDeviceFiles(WorkingDirectory(dir.path()), "00:01:02:0a:0b:0c"), 0);
}

}  // namespace
}  // namespace quenda
