#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/secret_memory.h"

namespace quenda {
namespace {

// Runs the hardening in a child process (it cannot be undone) and reports what the child
// then sees: bit 0 set when it is dumpable, bit 1 when its core size limit is above 0.
TEST(SecretMemory, AProcessHoldingPasswordsLeavesNoCoreDump)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool done = keepSecretsOutOfCoreDumps();
        rlimit limit{};
        ::getrlimit(RLIMIT_CORE, &limit);
        const int dumpable = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0 ? 1 : 0;
        const int cores = limit.rlim_cur != 0 || limit.rlim_max != 0 ? 2 : 0;
        ::_exit(done ? dumpable | cores : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SecretMemory, AWipedSecretIsGone)
{
    for (std::string secret : {std::string("pw"), std::string(200, 's')}) {
        wipeSecret(secret);
        EXPECT_TRUE(secret.empty());
        // The buffer it used is zeros from start to end.
        const std::string_view buffer(secret.data(), secret.capacity());
        EXPECT_EQ(buffer.find_first_not_of('\0'), std::string_view::npos);
    }
}

}  // namespace
}  // namespace quenda
