#pragma once

#include <span>
#include <string>
#include <vector>

namespace quenda {

// One network interface of this host as a probe sees it.
struct NetworkInterfaceInfo {
    std::string name;
    int index = 0;
    bool up = false;
    bool canBroadcast = false;
    bool loopback = false;
    bool hasIpv4 = false;

    bool operator==(const NetworkInterfaceInfo&) const = default;
};

// An interface left out of a probe and why ("down", "no IPv4 address", ...).
struct SkippedInterface {
    std::string name;
    std::string reason;

    bool operator==(const SkippedInterface&) const = default;
};

// The interfaces a probe sends its broadcast through.
struct InterfaceChoice {
    std::vector<NetworkInterfaceInfo> chosen;
    std::vector<SkippedInterface> skipped;
};

// Whether a probe can broadcast through the interface when it is named: up, with an IPv4
// address, and able to broadcast (the loopback interface delivers a broadcast to this host).
bool isUsableForProbe(const NetworkInterfaceInfo& interface);

// The interfaces a probe may offer to choose: the usable ones, in the host's order.
std::vector<NetworkInterfaceInfo> probeInterfaces(std::span<const NetworkInterfaceInfo> interfaces);

// With no names, every usable interface but the loopback one (the broadcast by the routing
// table reaches this host already), nothing skipped. With names, each named interface in the
// order given, once; a name that is unknown or names an interface that cannot be used is
// skipped with its reason.
InterfaceChoice chooseInterfaces(std::span<const NetworkInterfaceInfo> interfaces,
                                 std::span<const std::string> names);

// "wlan0 (down), eth7 (unknown interface)": the skipped interfaces for a status line.
std::string skippedInterfacesText(std::span<const SkippedInterface> skipped);

}  // namespace quenda
