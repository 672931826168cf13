/*
 * Answers decoded management requests for one simulated device. It reads the device's fixed
 * description and changes its runtime state. respond checks that the command fits the request's
 * class, then checks credentials, then calls one answer method per command. Each method fills a
 * ManagementResult with wire answers built by ResponseWriter, problems found in the request, and
 * notes for the log. Get and set go through the runtime's ParameterStore. A set of a credential
 * row changes what later requests must carry, and a reboot marks the runtime silent until a
 * deadline.
 */
#include "devsim/management_responder.h"

#include "devsim/device_wire.h"
#include "devsim/get_answer_builder.h"
#include "devsim/port_monitor.h"
#include "devsim/response_writer.h"
#include "devsim/set_request_reader.h"

namespace quenda::devsim {

namespace {

constexpr uint8_t kClassMonitor = 0xDD;
constexpr uint8_t kGet = 0xA0;
constexpr uint8_t kSet = 0xB0;
constexpr uint8_t kReboot = 0xF0;
constexpr uint8_t kPortList = 0xD4;
constexpr uint8_t kPortStatus = 0xD6;

// Bytes of a management answer besides its data: header and credentials as in the request,
// body length, transaction id, code and checksum.
size_t answerOverhead(const DecodedRequest& request)
{
    // With user "ab" and password "xyz", a class byte of 0xDA gives 4 + 2 + 2 + 3 + 5 + 2 = 18
    // bytes and any other class gives 25; answerGet hands this count to GetAnswerBuilder.
    const size_t front = request.classByte == 0xDA ? 4 : 11;
    return front + 2 + request.user.size() + request.password.size() + 5 + 2;
}

}  // namespace

ManagementResponder::ManagementResponder(const VirtualDevice& device, DeviceRuntime& runtime)
    : m_device(device), m_runtime(runtime)
{
}

ManagementResult ManagementResponder::respond(const DecodedRequest& request, Clock::time_point now)
{
    ManagementResult result;
    // The request gets no answer when class and command disagree either way: kClassMonitor with a
    // command other than port list or port status, or either of those two under another class.
    // credentialsAccepted then stays unset in the result.
    const bool monitorClass = request.classByte == kClassMonitor;
    const bool monitorCommand = request.command == kPortList || request.command == kPortStatus;
    if (monitorClass != monitorCommand) {
        result.problems.push_back("command " + std::to_string(request.command) + " does not belong to class " +
                                  std::to_string(request.classByte));
        return result;
    }
    // Credentials are checked before the command is looked at, so a refused request gets only the
    // kRefusal answer, even when its command code is unknown.
    result.credentialsAccepted = credentialsAccepted(request);
    if (!*result.credentialsAccepted) {
        result.answers.push_back(ResponseWriter(m_device, request).management(kRefusal, {}));
        result.notes.push_back("refused the credentials \"" + request.user + "\"");
        return result;
    }
    switch (request.command) {
    case kGet: answerGet(request, result); break;
    case kSet: answerSet(request, result); break;
    case kReboot: answerReboot(request, now, result); break;
    case kPortList: answerPortList(request, result); break;
    case kPortStatus: answerPortStatus(request, result); break;
    default: result.problems.push_back("unknown command code " + std::to_string(request.command)); break;
    }
    return result;
}

bool ManagementResponder::credentialsAccepted(const DecodedRequest& request) const
{
    // The device's refuse-all behaviour comes first. After that, a runtime with an empty user and
    // an empty password accepts anything, and otherwise both must match exactly.
    if (m_device.behaviour.refuseCredentials)
        return false;
    if (m_runtime.user.empty() && m_runtime.password.empty())
        return true;
    return request.user == m_runtime.user && request.password == m_runtime.password;
}

void ManagementResponder::answerGet(const DecodedRequest& request, ManagementResult& result)
{
    GetAnswerBuilder builder(m_runtime.store, answerOverhead(request));
    if (m_device.behaviour.unknownId)
        builder.addUnknownRecordToEach();
    const std::vector<uint8_t>& data = request.commandData;
    const bool highByteFirst = m_device.highByteFirst();
    size_t at = 0;
    // Each get record is a count byte, that many id bytes, and a 16-bit value length in the
    // device's byte order; data {2, 1, 5, 0, 0} reads id 1.5 with length 0 and moves at by 5.
    while (at < data.size()) {
        const size_t count = data[at];
        // A zero count, or fewer than 3 + count bytes left, ends the walk; records already added
        // to the builder are still answered.
        if (count == 0 || data.size() - at < 3 + count) {
            result.problems.push_back("a get record runs past the end of the request at byte " + std::to_string(at));
            break;
        }
        const std::span<const uint8_t> id(data.data() + at + 1, count);
        const size_t valueLength = get16(data.data() + at + 1 + count, highByteFirst);
        if (valueLength != 0)
            result.problems.push_back("get record " + ParameterTable::idText(id) + " has value length " +
                                      std::to_string(valueLength) + " instead of 0");
        // A value length running past the data ends the walk after its problem was logged; a
        // length that fits is skipped over.
        if (data.size() - at - 3 - count < valueLength)
            break;
        if (!m_runtime.store.hasTable())
            result.notes.push_back("has no parameters to answer the get of " + ParameterTable::idText(id));
        else if (!builder.add(id))
            result.problems.push_back("get of the unknown parameter " + ParameterTable::idText(id));
        at += 3 + count + valueLength;
    }
    const ResponseWriter writer(m_device, request);
    for (const std::vector<uint8_t>& records : builder.datagrams())
        result.answers.push_back(writer.management(kGetAnswer, records));
}

void ManagementResponder::answerSet(const DecodedRequest& request, ManagementResult& result)
{
    // The answer goes out with the credentials of the request; what the set changes is in
    // force from the next request on.
    result.answers.push_back(ResponseWriter(m_device, request).management(kSetAnswer, {}));
    if (!m_runtime.store.hasTable()) {
        result.notes.push_back("has no parameters to set");
        return;
    }
    // Problems from readSetRecords are copied into the result. Its records are applied in order,
    // so two records for one row leave the later value, and a credential row read back from the
    // store is in force from the next request on.
    const SetReading reading = readSetRecords(m_runtime.store.table(), request.commandData, m_device.highByteFirst());
    result.problems.insert(result.problems.end(), reading.problems.begin(), reading.problems.end());
    for (const SetRecord& record : reading.records) {
        m_runtime.store.setValue(record.row, record.value);
        applyCredentialRow(record.row);
        const TableRow& row = m_runtime.store.table().rows()[record.row];
        result.notes.push_back("set " + row.definition.record.identifier + " to \"" + m_runtime.store.text(record.row) +
                               "\"");
    }
}

// A set of 2.x.1 (user name) or 2.x.2 (password) changes the credentials in force.
void ManagementResponder::applyCredentialRow(size_t row)
{
    const std::vector<uint8_t>& id = m_runtime.store.table().rows()[row].id;
    // Only ids of two or more components starting at 2 qualify, judged by the last one: 2.3.1 sets
    // the user, 2.3.2 the password, and 2.3.4 neither.
    if (id.size() < 2 || id.front() != 2)
        return;
    if (id.back() == 1)
        m_runtime.user = m_runtime.store.text(row);
    else if (id.back() == 2)
        m_runtime.password = m_runtime.store.text(row);
}

void ManagementResponder::answerReboot(const DecodedRequest& request, Clock::time_point now, ManagementResult& result)
{
    // A reboot is the one command a device cannot take back: a malformed one is refused.
    if (request.commandData != std::vector<uint8_t>{0, 0, 0}) {
        result.problems.push_back("reboot data is not 00 00 00: refused, no reboot");
        return;
    }
    // The answer is queued before the silence starts, so it still goes out. With rebootMs 3000 the
    // runtime is silent until now plus 3 s, and the reboot counter rises by one.
    result.answers.push_back(ResponseWriter(m_device, request).management(kRebootAnswer, {}));
    m_runtime.silentUntil = now + std::chrono::milliseconds(m_device.behaviour.rebootMs);
    ++m_runtime.reboots;
    result.notes.push_back("rebooting: silent for " + std::to_string(m_device.behaviour.rebootMs) + " ms");
}

void ManagementResponder::answerPortList(const DecodedRequest& request, ManagementResult& result)
{
    // Unlike port status, a wrong data pattern here is only reported, and the list is still
    // answered.
    if (request.commandData != std::vector<uint8_t>{0, 0})
        result.problems.push_back("port list data is not 00 00");
    // The port count comes from PortMonitor, given the store, a fallback count for the device and
    // the runtime's serial ports; it is narrowed to one byte for the answer.
    const PortMonitor monitor(m_runtime.store, PortMonitor::fallbackPortCount(m_device), m_runtime.serialPorts);
    result.answers.push_back(ResponseWriter(m_device, request)
                                 .monitor(kPortListAnswer, static_cast<uint8_t>(monitor.portCount()),
                                          PortMonitor::columnNames()));
}

void ManagementResponder::answerPortStatus(const DecodedRequest& request, ManagementResult& result)
{
    const PortMonitor monitor(m_runtime.store, PortMonitor::fallbackPortCount(m_device), m_runtime.serialPorts);
    const std::vector<uint8_t>& data = request.commandData;
    // Data must be a port number byte followed by a zero: {3, 0} asks for port 3, which must lie
    // in 1..portCount() or no answer is sent.
    if (data.size() != 2 || data[1] != 0) {
        result.problems.push_back("port status data is not a port number and 00");
        return;
    }
    const int port = data[0];
    if (port < 1 || port > monitor.portCount()) {
        result.problems.push_back("port status of port " + std::to_string(port) + " of " +
                                  std::to_string(monitor.portCount()));
        return;
    }
    result.answers.push_back(ResponseWriter(m_device, request)
                                 .monitor(kPortStatusAnswer, static_cast<uint8_t>(port),
                                          monitor.statusTexts(port)));
}

}  // namespace quenda::devsim
