/*
 * Turns a device's protocol version and search type into a send plan, and applies that plan's pad
 * byte to a message to form the datagram.
 */
#include "protocol/send_plan.h"

#include "protocol/request_header.h"

namespace quenda {

SendPlan sendPlanFor(int protocolVersion, std::string_view searchType)
{
    // Only protocol 2 can broadcast. Any other version, including the 0 that an unparsable
    // protocol text gives, gets the pad byte and the address check.
    if (protocolVersion == 2)
        return SendPlan{.broadcast = searchType == kSearchProbe, .padByte = false, .needsAddressCheck = false};
    return SendPlan{.broadcast = false, .padByte = true, .needsAddressCheck = true};
}

SendPlan sendPlanFor(const DeviceRow& device)
{
    return sendPlanFor(protocolVersionOf(device), device.field(ColSearchType));
}

std::vector<uint8_t> datagramFor(const SendPlan& plan, std::span<const uint8_t> message)
{
    std::vector<uint8_t> datagram(message.begin(), message.end());
    if (plan.padByte)
        datagram.push_back(0x00);
    return datagram;
}

}  // namespace quenda
