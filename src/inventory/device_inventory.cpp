#include "inventory/device_inventory.h"

namespace quenda {

// The device list is built last, after the table and slots it refers to, with this object as its
// host.
DeviceInventory::DeviceInventory(const WorkingDirectory& directory, Prompter& prompter, ConsoleState& state)
    : m_state(state), m_deviceList(m_devices, m_credentialSlots, prompter, directory, *this)
{
}

}  // namespace quenda
