#include "common/secret_memory.h"

#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace quenda {

bool keepSecretsOutOfCoreDumps()
{
    const rlimit noCore{0, 0};
    const bool limited = ::setrlimit(RLIMIT_CORE, &noCore) == 0;
    const bool undumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return limited && undumpable;
}

void wipeSecret(std::string& secret)
{
    // The whole buffer, not only the characters in use: a shorter text assigned earlier may
    // have left parts of a longer one behind.
    secret.resize(secret.capacity());
    ::explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

}  // namespace quenda
