// Requests that reach the virtual fleet: the first input byte picks the destination (one of
// the devices, the broadcast address, or an address without a device), the rest is the
// datagram.
#include <cstddef>
#include <cstdint>
#include <span>

#include "devsim/fleet_description.h"
#include "devsim/fleet_responder.h"
#include "devsim/request_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static quenda::devsim::FleetResponder responder(quenda::devsim::demoFleet(), [](const std::string&) {});
    const auto& devices = responder.devices();
    const size_t pick = data[0] % (devices.size() + 2);
    quenda::devsim::IncomingDatagram incoming;
    incoming.bytes = std::span<const uint8_t>(data + 1, size - 1);
    incoming.sender = 0x7F000001;
    incoming.senderPort = 40000;
    incoming.destination = pick < devices.size() ? devices[pick].address : pick == devices.size() ? 0xFFFFFFFF : 0x7F000063;
    for (const auto& answer : responder.respond(incoming))
        if (answer.bytes.size() < 4)
            __builtin_trap();
    const auto outcome = quenda::devsim::RequestDecoder((data[0] & 0x80) != 0).decode(incoming.bytes);
    if (!outcome.request && outcome.problem.empty())
        __builtin_trap();
    return 0;
}
