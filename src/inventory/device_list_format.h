#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/device_row.h"

namespace quenda {

// What reading "Registration.txt" gives: up to 700 rows, and the text after the last group
// taken (further devices beyond the table's capacity, or a trailing group of fewer than eight
// tokens), kept so that writing the table back does not lose it.
struct DeviceListContents {
    std::vector<DeviceRow> rows;
    std::string unreadText;
};

// Reads white-space separated tokens eight at a time, line breaks included: name, IP, MAC,
// product id, firmware, protocol version, search type, status. Longer tokens are cut to the
// field's length; "<none>" stands for an empty field. The port count comes from the product id.
DeviceListContents parseDeviceList(std::string_view text);

// The status written for a row: "STATUS_CORRECT_ID" when its credentials are stored.
using HasCredentials = std::function<bool(const DeviceRow&)>;

// One line "%s %s %s %s %s %s %s %s\n" per row from columns 0 to 5, 7 and the status, each
// field one token (blanks and other white space written as "_", an empty field as "<none>"),
// followed by the unread text of the file.
std::string formatDeviceList(const std::vector<DeviceRow>& rows, const HasCredentials& hasCredentials,
                             std::string_view unreadText = {});

// A field as one token of the file.
std::string deviceListToken(std::string_view field);

}  // namespace quenda
