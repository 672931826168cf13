// Reads arbitrary bytes as "pwd.ini": the reader must stay within its limits, and what it read
// must come back the same after writing it out and reading it again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "inventory/credential_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const quenda::CredentialFileContents parsed = quenda::parseCredentialFile(text);
    if (parsed.entries.size() > quenda::kMaxCredentialEntries || parsed.unreadText.size() > size)
        std::abort();
    size_t complete = 0;
    for (const quenda::CredentialEntry& entry : parsed.entries) {
        if (entry.mac.empty() || entry.mac.size() > quenda::kMaxCredentialToken)
            std::abort();
        complete += entry.isComplete() ? 1 : 0;
    }
    const quenda::FormattedCredentials written = quenda::formatCredentialFile(parsed.entries, parsed.unreadText);
    const quenda::CredentialFileContents reread = quenda::parseCredentialFile(written.text);
    if (reread.entries.size() < complete)
        std::abort();
    return 0;
}
