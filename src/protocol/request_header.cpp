/*
 * Builds request headers for a device-table row. Configuration requests take their class from the
 * row's protocol version, and monitor requests always use the monitor class. Both go through one
 * helper that copies the credentials, takes the byte order from the product id and, for every
 * class except ByIp, parses the row's MAC text.
 */
#include "protocol/request_header.h"

#include <charconv>

namespace quenda {

namespace {

std::optional<RequestHeader> headerWith(MessageClass messageClass, const DeviceRow& device,
                                        const CredentialSlot& slot)
{
    RequestHeader header;
    header.messageClass = messageClass;
    header.user = slot.user;
    header.password = slot.password;
    header.order = byteOrderForProductText(device.field(ColProductId));
    if (messageClass != MessageClass::ByIp) {
        const auto mac = macFromText(device.field(ColMac));
        // A row whose MAC text does not parse gets no header at all, rather than one carrying the
        // zero-filled mac.
        if (!mac)
            return std::nullopt;
        header.mac = *mac;
    }
    return header;
}

}  // namespace

int protocolVersionOf(const DeviceRow& device)
{
    const std::string& text = device.field(ColProtocol);
    int value = 0;
    // If there are no leading digits, from_chars leaves value untouched, so the result stays 0.
    // "2x" still gives 2, because parsing stops at the first non-digit.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::optional<RequestHeader> configurationHeaderFor(const DeviceRow& device, const CredentialSlot& slot)
{
    const auto messageClass = protocolVersionOf(device) == 2 ? MessageClass::ByMac : MessageClass::ByIp;
    return headerWith(messageClass, device, slot);
}

std::optional<RequestHeader> monitorHeaderFor(const DeviceRow& device, const CredentialSlot& slot)
{
    return headerWith(MessageClass::Monitor, device, slot);
}

}  // namespace quenda
