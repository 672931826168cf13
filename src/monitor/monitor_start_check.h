#pragma once

#include <string_view>

#include "common/device_row.h"
#include "config/product_capabilities.h"

namespace quenda {

// A firmware version as the configuration view shows it ("V1.3.1").
// Reads at most the first 9 characters: the first is skipped, then major up to the first ".",
// minor up to the next ".", and the run of digits after it is the patch. Missing or
// non-numeric parts read as 0.
FirmwareVersion parseFirmwareVersion(std::string_view text);

// Whether the product id names a model that can be monitored.
bool isMonitorCapable(std::string_view productId);

// Whether the firmware of a monitor-capable model is recent enough to be monitored.
bool meetsMonitorMinimum(std::string_view productId, const FirmwareVersion& version);

enum class MonitorStartVerdict {
    NoDevice,         // nothing selected
    NotCapable,       // the model cannot be monitored
    FirmwareUnknown,  // the firmware text is empty: the configuration must be read first
    FirmwareTooOld,   // the firmware is below the model's minimum
    Allowed,
};

// The checks before monitoring starts: device, model, firmware text (from the configuration
// view), in that order.
MonitorStartVerdict checkMonitorStart(const DeviceRow* device, std::string_view firmwareText);

// The message box text of a refusal; empty for the verdicts that show none.
std::string_view monitorStartMessage(MonitorStartVerdict verdict);

}  // namespace quenda
