#pragma once

#include <optional>
#include <span>
#include <string>

#include "diagnosis/port_settings_lookup.h"

namespace quenda {

struct CliContext;
class ManagedDevice;

// quenda monitor DEVICE [--cycles N]: the monitor's start checks, the port list and N poll
// cycles (0: until interrupted, the table after each cycle); then the table.
int runMonitorCommand(CliContext& context, std::span<const std::string> arguments);

// A port's host mode and TCP port from one monitor poll of the device (the monitor table's
// columns 2 and 3).
class MonitorPortSettingsLookup final : public PortSettingsLookup {
public:
    MonitorPortSettingsLookup(CliContext& context, ManagedDevice& device) : m_context(context), m_device(device) {}
    std::optional<PortSettings> portSettings(int deviceRow, int port) override;

private:
    CliContext& m_context;
    ManagedDevice& m_device;
};

}  // namespace quenda
