// Arbitrary datagrams read from an ICMP socket, with and without their IPv4 header.
#include <cstdint>
#include <span>

#include "diagnosis/echo_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> datagram(data, size);
    const quenda::EchoExpectation expected{{0x01, 0x00}, {0x01, 0x00}, {127, 0, 0, 1}};
    (void)quenda::isOurEchoReply(datagram, true, expected);
    (void)quenda::isOurEchoReply(datagram, false, expected);
    (void)quenda::internetChecksum(datagram);
    return 0;
}
