#pragma once

namespace quenda {

class CMainFrame;
class Console;

// Opens the Probe dialog on the Probe command and the Quick Connect dialog on the Quick
// Connect command; both add to the console's device table and set its probe-running state
// while they probe.
void installDiscovery(CMainFrame& frame, Console& console);

}  // namespace quenda
