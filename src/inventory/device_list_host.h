#pragma once

namespace quenda {

// What the device list's flows read and change in the rest of the console: the busy state of
// the request engine, which view occupies the lower pane, and the deleting mark.
class DeviceListHost {
public:
    virtual bool isBusy() const = 0;
    // The password prompt was cancelled: the request that needed it will not be sent.
    virtual void clearBusy() = 0;
    virtual bool isMonitorShown() const = 0;
    virtual bool isDeleting() const = 0;
    virtual void setDeleting(bool deleting) = 0;

protected:
    ~DeviceListHost() = default;
};

}  // namespace quenda
