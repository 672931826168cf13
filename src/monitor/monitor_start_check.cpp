/*
 * Decides whether monitoring may start for a device: the product id must map to a monitor
 * generation, the firmware text must be present, and the parsed version must reach that
 * generation's minimum. parseFirmwareVersion reads a prefixed dotted text into major, minor and
 * patch, and monitorStartMessage gives the refusal text for each verdict.
 */
#include "monitor/monitor_start_check.h"

#include <algorithm>

namespace quenda {

namespace {

constexpr size_t kFirmwareTextLimit = 9;

// The leading decimal digits of text as a number (0 when there are none). The text is at
// most 9 characters long, so the number always fits.
int leadingNumber(std::string_view text)
{
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

FirmwareVersion parseFirmwareVersion(std::string_view text)
{
    // Example: "V1.3.12345678" is cut to "V1.3.1234", which gives major 1, minor 3 and patch 1234.
    text = text.substr(0, std::min(text.size(), kFirmwareTextLimit));
    FirmwareVersion version;
    // A one-character text holds only the prefix, so every part stays 0.
    if (text.size() < 2)
        return version;
    const std::string_view afterPrefix = text.substr(1);
    version.major = leadingNumber(afterPrefix);
    // Without a dot, minor and patch keep their defaults; "V7" gives major 7 only.
    const size_t firstDot = afterPrefix.find('.');
    if (firstDot == std::string_view::npos)
        return version;
    const std::string_view afterMajor = afterPrefix.substr(firstDot + 1);
    version.minor = leadingNumber(afterMajor);
    const size_t secondDot = afterMajor.find('.');
    if (secondDot != std::string_view::npos)
        version.patch = leadingNumber(afterMajor.substr(secondDot + 1));
    return version;
}

bool isMonitorCapable(std::string_view productId)
{
    return capabilitiesOf(productId).monitor != MonitorGeneration::None;
}

bool meetsMonitorMinimum(std::string_view productId, const FirmwareVersion& version)
{
    const FirmwareVersion minimum = monitorMinimumFirmware(capabilitiesOf(productId).monitor);
    // A major of 0, from no digits or a too-short text, is refused whatever the model's minimum
    // is.
    if (version.major <= 0)
        return false;
    if (version.major > minimum.major)
        return true;
    if (version.major < minimum.major)
        return false;
    // Example against a minimum of 1.3.0: 1.4.0 passes on minor, 1.2.9 fails on minor, and 1.3.0
    // passes on patch.
    if (version.minor != minimum.minor)
        return version.minor > minimum.minor;
    return version.patch >= minimum.patch;
}

MonitorStartVerdict checkMonitorStart(const DeviceRow* device, std::string_view firmwareText)
{
    if (!device)
        return MonitorStartVerdict::NoDevice;
    const std::string& productId = device->field(ColProductId);
    if (!isMonitorCapable(productId))
        return MonitorStartVerdict::NotCapable;
    // This runs after the model check, so an unsupported model is reported as such even before its
    // configuration has been read.
    if (firmwareText.empty())
        return MonitorStartVerdict::FirmwareUnknown;
    if (!meetsMonitorMinimum(productId, parseFirmwareVersion(firmwareText)))
        return MonitorStartVerdict::FirmwareTooOld;
    return MonitorStartVerdict::Allowed;
}

std::string_view monitorStartMessage(MonitorStartVerdict verdict)
{
    switch (verdict) {
    case MonitorStartVerdict::NoDevice:
        return "No device is selected.";
    case MonitorStartVerdict::NotCapable:
        return "The selected device does not support the monitor function.";
    case MonitorStartVerdict::FirmwareTooOld:
        return "The selected device does not support the monitor function.\nPlease upgrade firmware to use this.";
    case MonitorStartVerdict::FirmwareUnknown:
    // These verdicts show no message box, so the empty view is returned for them.
    case MonitorStartVerdict::Allowed:
        break;
    }
    return {};
}

}  // namespace quenda
