// A new address for a device comes from the command line and the Assign IP Address dialog: any
// text must be accepted or refused with a reason, and what is accepted must hold together.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "management/ip_assignment.h"
#include "protocol/local_subnet.h"

using quenda::fuzz::check;

namespace {

void checkAccepted(const quenda::IpAssignmentCheck& result)
{
    using namespace quenda;
    check(result.assignment.has_value() == result.problem.empty());
    if (!result.assignment)
        return;
    const IpAssignment& a = *result.assignment;
    const auto prefix = prefixOfNetmask(a.netmask);
    check(prefix && *prefix >= 1 && *prefix <= 30);
    check((a.address & ~a.netmask) != 0 && (a.address & ~a.netmask) != ~a.netmask);
    check(a.gateway == 0 || ((a.gateway & a.netmask) == (a.address & a.netmask) && a.gateway != a.address));
    check(parseIpv4(dottedQuadText(a.address)) == a.address);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quenda;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The input split at its first two line breaks: address (or address/prefix), netmask, gateway.
    const size_t first = text.find('\n');
    const std::string_view address = text.substr(0, first);
    const std::string_view rest = first == std::string_view::npos ? std::string_view() : text.substr(first + 1);
    const size_t second = rest.find('\n');
    const std::string_view netmask = rest.substr(0, second);
    const std::string_view gateway = second == std::string_view::npos ? std::string_view() : rest.substr(second + 1);

    checkAccepted(checkIpAssignment(address, netmask, gateway));
    checkAccepted(checkIpAssignmentWithPrefix(address, gateway));
    if (const auto parsed = parseIpv4(text))
        check(dottedQuadText(*parsed).size() <= size);
    return 0;
}
