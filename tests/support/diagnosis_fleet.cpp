/*
 * Starts the diagnosis devices through the fleet, and switches the namespace's answers to echo
 * requests by writing the kernel setting.
 */
#include "support/diagnosis_fleet.h"

#include <fstream>

namespace quenda::test {

::testing::AssertionResult DiagnosisFleet::start()
{
    return m_devsim.start({.description = "127.0.5.1 00:90:e8:00:05:01 52 1.3 1 !port1=loopback !port2=device:4F4B0D0A "
                                          "!port3=nothing !port4=refuse bench\n"
                                          "127.0.5.2 00:90:e8:00:05:02 03 2.1 1 !port1=device:4F4B0D0A solo\n"});
}

bool DiagnosisFleet::ignoreEchoRequests(bool ignore)
{
    std::ofstream setting("/proc/sys/net/ipv4/icmp_echo_ignore_all");
    setting << (ignore ? "1\n" : "0\n");
    setting.flush();
    // After the flush, the stream's state tells whether both the open and the write succeeded.
    return static_cast<bool>(setting);
}

}  // namespace quenda::test
