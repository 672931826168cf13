#pragma once

#include <optional>
#include <string>

#include "common/byte_order.h"
#include "common/credential_slot.h"
#include "common/device_row.h"
#include "common/mac_text.h"
#include "protocol/message_format.h"

namespace quenda {

// Everything a management request carries before its body: the class (and for 0xDB/0xDD the
// device's MAC), the credentials, and the byte order of its 16-bit fields.
struct RequestHeader {
    MessageClass messageClass = MessageClass::ByIp;
    MacBytes mac{};
    std::string user;
    std::string password;
    ByteOrder order = ByteOrder::Little;
};

// Header of a get, set or reboot request for a device-table row: class 0xDB with the row's
// MAC when its protocol version is 2, else 0xDA; byte order by its product id. nullopt when
// the class needs the MAC and the row's MAC text is not one.
std::optional<RequestHeader> configurationHeaderFor(const DeviceRow& device, const CredentialSlot& slot);
// Header of a monitor request (class 0xDD with the MAC) for a device-table row.
std::optional<RequestHeader> monitorHeaderFor(const DeviceRow& device, const CredentialSlot& slot);

// "2" -> 2; anything that is not a number -> 0.
int protocolVersionOf(const DeviceRow& device);

}  // namespace quenda
