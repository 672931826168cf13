#pragma once

#include <functional>
#include <iosfwd>
#include <span>
#include <string>

#include "discovery/address_range.h"
#include "discovery/device_row_sink.h"
#include "discovery/probe_session.h"
#include "discovery/sweep_session.h"

namespace quenda {

class Prompter;

// What `quenda probe` and `quenda quick` need besides the device table.
struct DiscoveryCommandContext {
    Prompter& prompter;
    ProbeRunningHook probeRunning;
    std::ostream& out;  // device lines
    std::ostream& err;  // the dialogs' status lines
    ProbeTimings timings;
    // Shows a count-down line while the window is open (stderr is a terminal).
    bool countdown = false;
    // Where the count-down line goes (err when null): the line's carriage returns must reach
    // the terminal as they are.
    std::ostream* countdownStream = nullptr;
    // Takes each device found, its status column filled in as its device line shows it; when
    // set, no device line is printed (the caller prints the devices its own way).
    std::function<void(const DeviceRow&)> deviceFound = {};
};

// The count-down line: "4.3 s left, 2 answers" (tenths rounded up, so it reads 0.0 only at the end).
std::string probeCountdownText(int remainingMs, int answers);

// `quenda probe [--interface NAME]... [--add]`: one broadcast probe (through the interfaces
// named, else every one) and its window; one tab-separated line per device (device-table
// columns 0 to 8, status "STATUS_EMPTY_ID" for a device not yet in the table, then the
// interface it answered on); with add, every device found is added as the Probe dialog adds
// ticked rows. Returns 1 when nothing answered, else 0.
int runProbeCommand(DiscoveryCommandContext& context, DeviceRowSink& table, bool add,
                    std::span<const std::string> interfaces = {});

// `quenda quick IP [--add]`: the probe of one address; the device's line; with add, the Quick
// Connect "Add". Returns 2 for an address that is not dotted decimal, 1 when nothing answered
// or nothing was added, else 0.
int runQuickCommand(DiscoveryCommandContext& context, DeviceRowSink& table, const std::string& address, bool add);

// `quenda sweep RANGE [--add]`: the probe of every address of the range; one device line per
// device as it answers; with add, every device found is added as `probe --add` adds them. On a
// terminal the progress ("512 of 1024 addresses probed, 3 devices found", then the count-down
// of the window after the last request) is a line of its own on err. Returns 1 when nothing
// answered, else 0.
int runSweepCommand(DiscoveryCommandContext& context, DeviceRowSink& table, const AddressRange& range, bool add,
                    SweepPacing pacing = {});

}  // namespace quenda
