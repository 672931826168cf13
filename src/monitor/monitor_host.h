#pragma once

#include "common/device_row.h"

namespace quenda {

// What the monitor's operations need of the console around them.
class MonitorHost {
public:
    virtual ~MonitorHost() = default;
    virtual const DeviceRow* selectedDevice() const = 0;
    virtual void setSelectedPortCount(int ports) = 0;
    virtual void setBusy(bool busy) = 0;
    virtual bool isProbeRunning() const = 0;
    virtual void setMonitorStale(bool stale) = 0;
    virtual void showFailureNotice() = 0;
    virtual void closeFailureNotice() = 0;
    virtual int monitorIntervalSeconds() const = 0;
    // The port row selected in the monitor table (-1: none), kept across table refreshes.
    virtual int monitorSelectedRow() const = 0;
    virtual void setMonitorSelectedRow(int row) = 0;
    // The table's rows were refreshed: the selected port row should be selected again.
    virtual void restoreMonitorSelection(int row) = 0;
};

}  // namespace quenda
