#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/device_row.h"

namespace quenda {

// A line of "Registration.txt" that gave no row, numbered from 1, without its line feed.
struct RejectedLine {
    int number = 0;
    std::string text;
    bool operator==(const RejectedLine&) const = default;
};

// What reading "Registration.txt" gives: up to 700 rows; the lines that hold no whole row;
// and the text after the 700th row, kept so that writing the table back does not lose it.
struct DeviceListContents {
    std::vector<DeviceRow> rows;
    std::vector<RejectedLine> rejected;
    std::string unreadText;
};

// A row is the eight fields of one line (name, IP, MAC, product id, firmware, protocol
// version, search type, status), or of consecutive lines whose fields add up to exactly eight
// at a line end. A line of more than eight fields, and lines that cannot complete a row at a
// line end, are rejected as they stand, so one missing or extra field never shifts the rows
// after it. Longer fields are cut to the field's length; "<none>" stands for an empty field.
// The port count comes from the product id.
DeviceListContents parseDeviceList(std::string_view text);

// The rejected lines as they stood, each ended by a line feed.
std::string rejectedLinesText(const std::vector<RejectedLine>& rejected);
// The message naming the rejected lines' numbers; rejectedFileName is where they were kept.
std::string rejectedLinesMessage(const std::vector<RejectedLine>& rejected, std::string_view rejectedFileName);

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
