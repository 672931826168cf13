#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "common/atomic_file.h"
#include "common/text_store_file.h"
#include "support/temp_dir.h"

using namespace quenda;

TEST(AtomicFile, ReplacesWholeFileAndLeavesNoTemporary)
{
    test::TempDir dir;
    dir.write("data.txt", "old content that is longer");
    ASSERT_TRUE(writeFileAtomically(dir.file("data.txt"), std::string("new\0bytes", 9)));
    EXPECT_EQ(dir.read("data.txt"), std::string("new\0bytes", 9));
    EXPECT_FALSE(dir.exists("data.txt.new"));
}

TEST(AtomicFile, OwnerOnlyFilesAreNotReadableByOthers)
{
    test::TempDir dir;
    ASSERT_TRUE(writeFileAtomically(dir.file("secret"), "x", FileAccess::OwnerOnly));
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("secret").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AtomicFile, FailureKeepsTheOldFile)
{
    test::TempDir dir;
    dir.write("data.txt", "keep me");
    std::filesystem::create_directory(dir.file("data.txt.new"));  // the temporary cannot be created
    EXPECT_FALSE(writeFileAtomically(dir.file("data.txt"), "lost"));
    EXPECT_EQ(dir.read("data.txt"), "keep me");
    EXPECT_FALSE(writeFileAtomically(dir.file("missing-folder/data.txt"), "x"));
}

TEST(TextStoreFile, OpeningForUpdateCreatesAnEmptyFile)
{
    test::TempDir dir;
    const TextStoreFile file(dir.file("pwd.ini"), FileAccess::OwnerOnly);
    EXPECT_EQ(file.openForUpdate(), "");
    EXPECT_TRUE(dir.exists("pwd.ini"));
    ASSERT_TRUE(file.rewrite("abc"));
    EXPECT_EQ(file.openForUpdate(), "abc");
    ASSERT_TRUE(file.rewrite(""));
    EXPECT_EQ(dir.read("pwd.ini"), "");
    EXPECT_EQ(TextStoreFile(dir.file("no/such/folder/x")).openForUpdate(), std::nullopt);
}
