/*
 * Decides which host interfaces a probe broadcasts through. Only interfaces that are up, have
 * IPv4, can broadcast or are loopback, and have a positive index pass the usability test. With no
 * names, every usable non-loopback interface is chosen. With names, each named interface is looked
 * up and either chosen or given a reason for skipping.
 */
#include "protocol/interface_choice.h"

#include <algorithm>

namespace quenda {

namespace {

std::string unusableReason(const NetworkInterfaceInfo& interface)
{
    // The reasons are tried in this order, so a down interface without IPv4 reports only "down".
    if (!interface.up)
        return "down";
    if (!interface.hasIpv4)
        return "no IPv4 address";
    return "cannot broadcast";
}

}  // namespace

bool isUsableForProbe(const NetworkInterfaceInfo& interface)
{
    return interface.up && interface.hasIpv4 && (interface.canBroadcast || interface.loopback) && interface.index > 0;
}

std::vector<NetworkInterfaceInfo> probeInterfaces(std::span<const NetworkInterfaceInfo> interfaces)
{
    std::vector<NetworkInterfaceInfo> usable;
    std::copy_if(interfaces.begin(), interfaces.end(), std::back_inserter(usable), isUsableForProbe);
    return usable;
}

InterfaceChoice chooseInterfaces(std::span<const NetworkInterfaceInfo> interfaces, std::span<const std::string> names)
{
    InterfaceChoice choice;
    // Loopback is left out only here; when named explicitly it can be chosen.
    if (names.empty()) {
        for (const NetworkInterfaceInfo& interface : interfaces)
            if (isUsableForProbe(interface) && !interface.loopback)
                choice.chosen.push_back(interface);
        return choice;
    }
    std::vector<std::string> seen;
    for (const std::string& name : names) {
        // A name given twice is handled once and is not reported as skipped.
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
            continue;
        seen.push_back(name);
        const auto found = std::find_if(interfaces.begin(), interfaces.end(),
                                        [&name](const NetworkInterfaceInfo& interface) { return interface.name == name; });
        if (found == interfaces.end())
            choice.skipped.push_back({name, "unknown interface"});
        else if (!isUsableForProbe(*found))
            choice.skipped.push_back({name, unusableReason(*found)});
        else
            choice.chosen.push_back(*found);
    }
    return choice;
}

std::string skippedInterfacesText(std::span<const SkippedInterface> skipped)
{
    std::string text;
    for (const SkippedInterface& interface : skipped)
        text += (text.empty() ? "" : ", ") + interface.name + " (" + interface.reason + ")";
    return text;
}

}  // namespace quenda
