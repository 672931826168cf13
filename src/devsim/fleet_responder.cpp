#include "devsim/fleet_responder.h"

#include "devsim/probe_answer_writer.h"

namespace quenda::devsim {

namespace {

constexpr uint32_t kBroadcast = 0xFFFFFFFF;
constexpr uint8_t kClassIp = 0xDA;
constexpr uint8_t kClassMac = 0xDB;

std::string senderText(const IncomingDatagram& datagram)
{
    return ipv4Text(datagram.sender) + ":" + std::to_string(datagram.senderPort);
}

// Answers go back only to this host: loopback senders, or the unspecified address a
// broadcast carries inside a namespace that has nothing but loopback.
bool isLocalSender(uint32_t sender)
{
    return sender == 0 || (sender >> 24) == 127;
}

}  // namespace

FleetResponder::FleetResponder(std::vector<VirtualDevice> devices, Log log, bool verbose)
    : m_devices(std::move(devices)), m_log(std::move(log)), m_verbose(verbose)
{
    for (size_t i = 0; i < m_devices.size(); ++i)
        m_byAddress.emplace(m_devices[i].address, i);
}

std::vector<OutgoingDatagram> FleetResponder::respond(const IncomingDatagram& datagram)
{
    std::vector<OutgoingDatagram> answers;
    if (!isLocalSender(datagram.sender)) {
        m_log("ignored a datagram from " + senderText(datagram) + ": the fleet answers this host only");
        return answers;
    }
    if (datagram.destination == kBroadcast) {
        respondToBroadcast(datagram, answers);
        return answers;
    }
    const auto found = m_byAddress.find(datagram.destination);
    if (found == m_byAddress.end()) {
        m_log("no device at " + ipv4Text(datagram.destination) + " for the datagram from " + senderText(datagram));
        return answers;
    }
    respondAsDevice(m_devices[found->second], datagram, answers);
    return answers;
}

void FleetResponder::respondToBroadcast(const IncomingDatagram& datagram, std::vector<OutgoingDatagram>& answers)
{
    const auto decoded = RequestDecoder(false).decode(datagram.bytes);
    if (decoded.request && decoded.request->kind == DecodedRequest::Kind::Probe) {
        for (const VirtualDevice& device : m_devices)
            respondAsDevice(device, datagram, answers);
        if (m_verbose)
            m_log("broadcast probe from " + senderText(datagram) + ": " + std::to_string(answers.size()) + " answers");
        return;
    }
    const auto mac = RequestDecoder::addressedMac(datagram.bytes);
    if (!mac) {
        noteMalformed(datagram, "broadcast",
                      decoded.request ? "a class 0xDA management request must not be broadcast" : decoded.problem);
        return;
    }
    bool reached = false;
    for (const VirtualDevice& device : m_devices) {
        if (device.mac == *mac) {
            reached = true;
            respondAsDevice(device, datagram, answers);
        }
    }
    if (!reached)
        m_log("broadcast request from " + senderText(datagram) + " names a MAC no device has");
}

void FleetResponder::respondAsDevice(const VirtualDevice& device, const IncomingDatagram& datagram,
                                     std::vector<OutgoingDatagram>& answers)
{
    const auto decoded = RequestDecoder(device.highByteFirst()).decode(datagram.bytes);
    const std::string where = device.addressText();
    if (!decoded.request) {
        noteMalformed(datagram, where, decoded.problem);
        return;
    }
    const DecodedRequest& request = *decoded.request;
    if (request.kind == DecodedRequest::Kind::Probe) {
        answers.push_back({device.address, writeProbeAnswer(device)});
        return;
    }
    if (request.classByte != kClassIp && request.mac != device.mac) {
        noteMalformed(datagram, where, "addressed to another MAC than " + device.macText());
        return;
    }
    if (request.classByte == kClassMac && device.protocolVersion != 2) {
        noteMalformed(datagram, where, "class 0xDB sent to a protocol 1 device");
        return;
    }
    // Protocol 2 devices get exactly the message, every other device the message and a 0x00.
    const bool padExpected = device.protocolVersion != 2;
    if (request.padded != padExpected) {
        noteMalformed(datagram, where, padExpected ? "the 0x00 byte after the checksum is missing"
                                                   : "a protocol 2 request must end with its checksum");
        return;
    }
    noteManagementRequest(device, request, datagram);
}

void FleetResponder::noteManagementRequest(const VirtualDevice& device, const DecodedRequest& request,
                                           const IncomingDatagram& datagram)
{
    // Get, set, reboot and monitor answers are not simulated yet: well-formed requests are
    // only reported.
    m_log("command " + std::to_string(request.command) + " from " + senderText(datagram) + " to " +
          device.addressText() + " is well-formed but not answered by this version");
}

void FleetResponder::noteMalformed(const IncomingDatagram& datagram, const std::string& where,
                                   const std::string& problem)
{
    ++m_malformed;
    m_log("malformed request from " + senderText(datagram) + " to " + where + ": " + problem);
}

}  // namespace quenda::devsim
