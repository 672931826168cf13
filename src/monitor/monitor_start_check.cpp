#include "monitor/monitor_start_check.h"

#include <algorithm>
#include <array>

namespace quenda {

namespace {

constexpr size_t kFirmwareTextLimit = 9;

constexpr std::array<std::string_view, 7> kFirstGeneration{"50", "52", "54", "55", "80", "81", "82"};
constexpr std::array<std::string_view, 4> kSecondGeneration{"90", "91", "92", "93"};

template <size_t N>
bool contains(const std::array<std::string_view, N>& list, std::string_view value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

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
    text = text.substr(0, std::min(text.size(), kFirmwareTextLimit));
    FirmwareVersion version;
    if (text.size() < 2)
        return version;
    const std::string_view afterPrefix = text.substr(1);
    version.major = leadingNumber(afterPrefix);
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
    return contains(kFirstGeneration, productId) || contains(kSecondGeneration, productId);
}

bool meetsMonitorMinimum(std::string_view productId, const FirmwareVersion& version)
{
    const FirmwareVersion minimum = contains(kSecondGeneration, productId) ? FirmwareVersion{1, 1, 2}
                                                                          : FirmwareVersion{1, 3, 1};
    if (version.major <= 0)
        return false;
    if (version.major > minimum.major)
        return true;
    if (version.major < minimum.major)
        return false;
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
    case MonitorStartVerdict::Allowed:
        break;
    }
    return {};
}

}  // namespace quenda
