#pragma once

#include "common/console_state.h"
#include "common/device_row.h"
#include "common/prompter.h"
#include "common/working_directory.h"
#include "inventory/credential_slot_table.h"
#include "inventory/device_list.h"
#include "inventory/device_list_host.h"
#include "inventory/device_table.h"

namespace quenda {

// The device table with its credential slots and the flows on it (the device list file, the
// credentials check, deleting), reading and changing the console's shared flags. The window
// and the command line each compose one.
class DeviceInventory final : private DeviceListHost {
public:
    DeviceInventory(const WorkingDirectory& directory, Prompter& prompter, ConsoleState& state);
    DeviceInventory(const DeviceInventory&) = delete;
    DeviceInventory& operator=(const DeviceInventory&) = delete;

    DeviceTable& devices() { return m_devices; }
    const DeviceTable& devices() const { return m_devices; }
    // The selected row's fields, or nullptr when nothing is selected.
    const DeviceRow* selectedDevice() const { return m_devices.selectedDevice(); }
    CredentialSlotTable& credentialSlots() { return m_credentialSlots; }
    DeviceList& deviceList() { return m_deviceList; }

private:
    bool isBusy() const override { return m_state.busy.value(); }
    void clearBusy() override { m_state.busy.set(false); }
    bool isMonitorShown() const override { return m_state.lowerPane.isMonitorShown(); }
    bool isDeleting() const override { return m_state.deleting.value(); }
    void setDeleting(bool deleting) override { m_state.deleting.set(deleting); }

    ConsoleState& m_state;
    DeviceTable m_devices;
    CredentialSlotTable m_credentialSlots;
    DeviceList m_deviceList;
};

}  // namespace quenda
