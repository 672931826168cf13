#pragma once

namespace quenda {

class DeviceTable;
class Prompter;
class Shell;
class StateFlag;

// Registers Probe (opens the Probe dialog) and Quick Connect (opens the Quick Connect
// dialog); both add to the device table and set probeRunning while they probe.
void installDiscovery(Shell& shell, DeviceTable& devices, Prompter& prompter, StateFlag& probeRunning);

}  // namespace quenda
