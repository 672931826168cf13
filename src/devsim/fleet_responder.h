#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "devsim/device_runtime.h"
#include "devsim/management_responder.h"
#include "devsim/request_decoder.h"
#include "devsim/virtual_device.h"

namespace quenda::devsim {

// One datagram that reached the fleet's socket.
struct IncomingDatagram {
    std::span<const uint8_t> bytes;
    uint32_t sender = 0;  // host order
    uint16_t senderPort = 0;
    uint32_t destination = 0;  // host order; 255.255.255.255 for a broadcast
    std::chrono::steady_clock::time_point received = std::chrono::steady_clock::now();
};

// One answer, to be sent from a device's own address back to the sender.
struct OutgoingDatagram {
    uint32_t source = 0;
    std::vector<uint8_t> bytes;
    std::chrono::milliseconds delay{0};  // how long after the request it leaves
};

// Decides which devices a datagram reaches (a broadcast probe reaches every device, a
// broadcast 0xDB/0xDD request the devices with its MAC, anything else the device at the
// destination address), lets each decode it, and returns their answers. Every malformed
// request is logged with its reason and counted. Each device holds its parameter values,
// read from the definition file of its product and firmware version in the data folder
// (chooseDataDir).
class FleetResponder final {
public:
    using Log = std::function<void(const std::string&)>;
    // Told of every management request whose credentials a device checked.
    using LoginObserver = std::function<void(const VirtualDevice&, bool accepted, const std::string& user)>;

    FleetResponder(std::vector<VirtualDevice> devices, Log log, bool verbose = false, const std::string& dataDir = {});

    std::vector<OutgoingDatagram> respond(const IncomingDatagram& datagram);

    void setLoginObserver(LoginObserver observer) { m_loginObserver = std::move(observer); }
    int malformedCount() const { return m_malformed; }
    const std::vector<VirtualDevice>& devices() const { return m_devices; }
    const DeviceRuntime& runtime(size_t device) const { return m_runtimes[device]; }
    DeviceRuntime& runtime(size_t device) { return m_runtimes[device]; }

private:
    void respondAsDevice(const VirtualDevice& device, const IncomingDatagram& datagram,
                         std::vector<OutgoingDatagram>& answers);
    void respondToBroadcast(const IncomingDatagram& datagram, std::vector<OutgoingDatagram>& answers);
    void noteMalformed(const IncomingDatagram& datagram, const std::string& where, const std::string& problem);
    void answerManagementRequest(const VirtualDevice& device, const DecodedRequest& request,
                                 const IncomingDatagram& datagram, std::vector<OutgoingDatagram>& answers);
    void addAnswer(const VirtualDevice& device, std::vector<uint8_t> bytes, std::vector<OutgoingDatagram>& answers) const;
    DeviceRuntime& runtimeOf(const VirtualDevice& device);
    // After a reboot: to the address of the device's IP parameter, within loopback only.
    void moveToConfiguredAddress(size_t index);

    std::vector<VirtualDevice> m_devices;
    std::vector<DeviceRuntime> m_runtimes;
    std::unordered_map<uint32_t, size_t> m_byAddress;
    Log m_log;
    LoginObserver m_loginObserver;
    bool m_verbose;
    int m_malformed = 0;
};

}  // namespace quenda::devsim
