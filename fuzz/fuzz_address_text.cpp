// MAC and IPv4 texts come from files a user may edit and from the command line: any text must
// parse or be refused without overrun, and what parses must print back to the same value.
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/mac_text.h"
#include "protocol/local_subnet.h"
#include "fuzz_check.h"

using quenda::fuzz::check;

namespace {

std::string ipv4Text(uint32_t address)
{
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quenda;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::optional<MacBytes> mac = macFromText(text);
    if (mac) {
        check(macFromText(macToText(*mac)) == mac);
        check(macFromText(macForCredentials(text)) == mac);
    }
    if (isWellFormedMac(text)) {
        check(mac.has_value());
        check(macForFileName(text).size() == text.size());
    }
    check(macForCredentials(text).size() == size);

    const std::optional<uint32_t> address = parseIpv4(text);
    if (address)
        check(parseIpv4(ipv4Text(*address)) == address);
    const InterfaceAddress interfaces[] = {{0x0A000001, 0xFFFFFF00}, {0x7F000001, 0xFF000000}};
    const bool local = isSameSubnet(text, 0x0A000001, interfaces);
    check(!local || address.has_value());
    return 0;
}
