// Token files: only an owner-only file with a token in its first line is taken.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "service/token_file.h"
#include "support/temp_dir.h"

namespace quenda {
namespace {

TEST(TokenFile, TakesOnlyOwnerOnlyFilesWithAToken)
{
    struct Case {
        const char* content;
        mode_t mode;
        std::optional<std::string> token;
    };
    // A token has blanks and CR trimmed and later lines ignored. Mode 0400 is accepted, while any
    // group or other permission bit, a blank first line or an empty file gives no token.
    const Case cases[] = {
        {"s3cret\n", 0600, "s3cret"},
        {"  s3cret \r\nsecond line\n", 0600, "s3cret"},
        {"s3cret", 0400, "s3cret"},
        {"s3cret\n", 0640, std::nullopt},
        {"s3cret\n", 0604, std::nullopt},
        {"s3cret\n", 0660, std::nullopt},
        {"\n", 0600, std::nullopt},
        {"", 0600, std::nullopt},
    };
    test::TempDir dir;
    int index = 0;
    for (const Case& c : cases) {
        const std::string path = dir.path() + "/token" + std::to_string(index++);
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before chmod and the read.
        std::ofstream(path) << c.content;
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        const TokenFileResult result = readTokenFile(path);
        EXPECT_EQ(result.token, c.token) << path;
        // A problem text is given exactly when there is no token.
        EXPECT_EQ(result.problem.empty(), c.token.has_value()) << result.problem;
    }
    EXPECT_FALSE(readTokenFile(dir.path() + "/missing").token);
}

}  // namespace
}  // namespace quenda
