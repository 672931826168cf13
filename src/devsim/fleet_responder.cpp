/*
 * Routes each datagram the fleet receives to the device or devices it is for, and collects their
 * answers. respond filters senders, then passes broadcasts to respondToBroadcast and unicasts,
 * looked up by destination in m_byAddress, to respondAsDevice. respondAsDevice validates the
 * request against that device before answerManagementRequest hands it to ManagementResponder.
 * m_devices and m_runtimes are parallel vectors with one runtime per device at the same index, and
 * both runtimeOf and the address map depend on that. Every answer passes through addAnswer, which
 * applies the device's truncation and delay, and every rejection goes through noteMalformed, which
 * counts it.
 */
#include "devsim/fleet_responder.h"

#include <map>

#include "devsim/address_move.h"
#include "devsim/parameter_table_library.h"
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

FleetResponder::FleetResponder(std::vector<VirtualDevice> devices, Log log, bool verbose, const std::string& dataDir)
    : m_devices(std::move(devices)), m_log(std::move(log)), m_verbose(verbose)
{
    // A device with no table for its product and firmware still gets a store and a runtime, which
    // keeps the two vectors aligned; the missing cases are only counted.
    ParameterTableLibrary library(chooseDataDir(dataDir));
    // Keyed by the library's problem text, so the log gets one line per distinct problem, such as
    // "3 devices have no parameters (...)", rather than one line per device.
    std::map<std::string, int> missing;
    m_runtimes.reserve(m_devices.size());
    for (size_t i = 0; i < m_devices.size(); ++i) {
        const VirtualDevice& device = m_devices[i];
        // If two devices share an address, emplace keeps the first device's index.
        m_byAddress.emplace(device.address, i);
        std::string problem;
        auto table = library.tableFor(device.productId, device.firmwareMajor, device.firmwareMinor, problem);
        if (!table)
            ++missing[problem];
        DeviceRuntime runtime;
        runtime.store = ParameterStore(std::move(table), device);
        runtime.user = device.behaviour.user;
        runtime.password = device.behaviour.password;
        m_runtimes.push_back(std::move(runtime));
    }
    for (const auto& [problem, count] : missing)
        m_log(std::to_string(count) + (count == 1 ? " device has" : " devices have") + " no parameters (" + problem + ")");
}

DeviceRuntime& FleetResponder::runtimeOf(const VirtualDevice& device)
{
    // The pointer difference gives the device's index, so device must be an element of m_devices
    // itself, not a copy.
    return m_runtimes[static_cast<size_t>(&device - m_devices.data())];
}

std::vector<OutgoingDatagram> FleetResponder::respond(const IncomingDatagram& datagram)
{
    std::vector<OutgoingDatagram> answers;
    // Senders outside this host get no answer, only a log line.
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
    // Decoded low byte first only to tell probes from everything else. Each device decodes the
    // datagram again in its own byte order in respondAsDevice.
    const auto decoded = RequestDecoder(false).decode(datagram.bytes);
    if (decoded.request && decoded.request->kind == DecodedRequest::Kind::Probe) {
        // Every device is offered the probe through respondAsDevice, so rebooting devices stay
        // quiet. The logged count is the number of answers, not of devices.
        for (const VirtualDevice& device : m_devices)
            respondAsDevice(device, datagram, answers);
        if (m_verbose)
            m_log("broadcast probe from " + senderText(datagram) + ": " + std::to_string(answers.size()) + " answers");
        return;
    }
    const auto mac = RequestDecoder::addressedMac(datagram.bytes);
    // A request that decodes but names no MAC is reported as a class 0xDA request, which must not
    // be broadcast. Otherwise the decoder's problem is reported.
    if (!mac) {
        noteMalformed(datagram, "broadcast",
                      decoded.request ? "a class 0xDA management request must not be broadcast" : decoded.problem);
        return;
    }
    bool reached = false;
    // Every device with that MAC answers, because MACs may repeat across the fleet.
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
    // A rebooting device answers nothing, but what reaches it is still logged.
    if (datagram.received < runtimeOf(device).silentUntil) {
        m_log(where + " is rebooting and ignores the datagram from " + senderText(datagram));
        return;
    }
    const DecodedRequest& request = *decoded.request;
    // Probes are answered before the MAC, padding and silent checks, so a silent device still
    // answers probes.
    if (request.kind == DecodedRequest::Kind::Probe) {
        addAnswer(device, writeProbeAnswer(device), answers);
        return;
    }
    // Class 0xDA requests skip the MAC match, while every other class must carry this device's
    // MAC.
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
    // A protocol 1 device needs the 0x00 after the checksum, and a protocol 2 device rejects it.
    if (request.padded != padExpected) {
        noteMalformed(datagram, where, padExpected ? "the 0x00 byte after the checksum is missing"
                                                   : "a protocol 2 request must end with its checksum");
        return;
    }
    answerManagementRequest(device, request, datagram, answers);
}

void FleetResponder::answerManagementRequest(const VirtualDevice& device, const DecodedRequest& request,
                                             const IncomingDatagram& datagram, std::vector<OutgoingDatagram>& answers)
{
    if (device.behaviour.silent) {
        if (m_verbose)
            m_log(device.addressText() + " is silent and ignores command " + std::to_string(request.command));
        return;
    }
    // The counter is compared after the call to find out whether this request rebooted the device.
    const uint32_t rebootsBefore = runtimeOf(device).reboots;
    ManagementResult result = ManagementResponder(device, runtimeOf(device)).respond(request, datagram.received);
    for (const std::string& problem : result.problems)
        noteMalformed(datagram, device.addressText(), problem);
    if (m_verbose)
        for (const std::string& note : result.notes)
            m_log(device.addressText() + ": " + note);
    // Answers are added before any move, so they carry the address the request reached.
    for (std::vector<uint8_t>& answer : result.answers)
        addAnswer(device, std::move(answer), answers);
    // The observer is optional and runs only when the responder reports accepted credentials.
    if (m_loginObserver && result.credentialsAccepted)
        m_loginObserver(device, *result.credentialsAccepted, request.user);
    // The answer to the reboot left from the old address; the device comes back at the new one.
    if (runtimeOf(device).reboots != rebootsBefore)
        moveToConfiguredAddress(static_cast<size_t>(&device - m_devices.data()));
}

void FleetResponder::moveToConfiguredAddress(size_t index)
{
    VirtualDevice& device = m_devices[index];
    const AddressMove move = decideAddressMove(device.address, configuredAddress(m_runtimes[index].store),
                                               [this](uint32_t address) { return m_byAddress.contains(address); });
    switch (move.verdict) {
    case AddressMove::Verdict::Stay:
        return;
    case AddressMove::Verdict::Refuse:
        m_log(device.addressText() + " keeps its address: the IP parameter " + ipv4Text(move.address) + " is " +
              move.reason);
        return;
    case AddressMove::Verdict::Move:
        m_log(device.addressText() + " moves to " + ipv4Text(move.address) + " as it reboots");
        // The old key is erased before device.address changes, because erase looks it up by that
        // field.
        m_byAddress.erase(device.address);
        device.address = move.address;
        m_byAddress.emplace(device.address, index);
        return;
    }
}

// The device's timing and truncation faults apply to every answer it gives.
void FleetResponder::addAnswer(const VirtualDevice& device, std::vector<uint8_t> bytes,
                               std::vector<OutgoingDatagram>& answers) const
{
    if (const auto& cut = device.behaviour.truncateTo) {
        // A truncateTo of 0 means half, so a 40-byte answer keeps 20 bytes. A limit at or above
        // the length leaves the answer whole.
        const size_t keep = *cut == 0 ? bytes.size() / 2 : static_cast<size_t>(*cut);
        if (keep < bytes.size())
            bytes.resize(keep);
    }
    // The answer leaves from the device's current address with its configured delay attached.
    answers.push_back({device.address, std::move(bytes), std::chrono::milliseconds(device.behaviour.delayMs)});
}

void FleetResponder::noteMalformed(const IncomingDatagram& datagram, const std::string& where,
                                   const std::string& problem)
{
    // Each rejection counts separately, so a broadcast request rejected by two devices sharing a
    // MAC counts twice.
    ++m_malformed;
    m_log("malformed request from " + senderText(datagram) + " to " + where + ": " + problem);
}

}  // namespace quenda::devsim
