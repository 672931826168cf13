/*
 * Builds SNMP trap datagrams with the Net-SNMP library and sends them over connected UDP sockets.
 * loginTrap and portEventTrap fill a TrapContent with enterprise and notification OIDs under
 * kEnterprise. encodeTrap turns that content into a version 1 or 2c PDU, adds the variables and
 * serializes it with snmp_build into a byte vector. TrapSocketSender binds a source address,
 * connects to one receiver and sends batches of prebuilt datagrams with sendmmsg.
 */
#include "devsim/trap_sender.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace quenda::devsim {

namespace {

constexpr const char* kEnterprise = "1.3.6.1.4.1.40731.1.6";
constexpr size_t kBuildBuffer = 4096;

// Reads numbers separated by dots, so "1.3.6" gives {1, 3, 6} and "1.3." gives {1, 3}. A part with
// no digits makes the whole result empty, and so does an empty string.
std::vector<oid> parseOid(const std::string& dotted)
{
    std::vector<oid> parts;
    const char* position = dotted.c_str();
    while (*position) {
        char* end = nullptr;
        parts.push_back(std::strtoul(position, &end, 10));
        if (end == position)
            return {};
        position = *end == '.' ? end + 1 : end;
    }
    return parts;
}

void addVariable(netsnmp_pdu* pdu, const TrapVariable& variable)
{
    const std::vector<oid> name = parseOid(variable.oid);
    // A variable whose OID does not parse is left out of the PDU.
    if (name.empty())
        return;
    switch (variable.kind) {
    case TrapVariable::Kind::Text:
        snmp_pdu_add_variable(pdu, name.data(), name.size(), ASN_OCTET_STR, variable.text.data(), variable.text.size());
        return;
    case TrapVariable::Kind::Integer:
        snmp_pdu_add_variable(pdu, name.data(), name.size(), ASN_INTEGER, &variable.integer, sizeof variable.integer);
        return;
    case TrapVariable::Kind::Oid: {
        const std::vector<oid> value = parseOid(variable.text);
        snmp_pdu_add_variable(pdu, name.data(), name.size(), ASN_OBJECT_ID, value.data(), value.size() * sizeof(oid));
        return;
    }
    }
}

netsnmp_pdu* version1Pdu(const TrapContent& content)
{
    netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_TRAP);
    const std::vector<oid> enterprise = parseOid(content.enterprise);
    // The enterprise copy is malloc'd because the PDU owns it, and snmp_free_pdu in encodeTrap
    // releases it.
    pdu->enterprise = static_cast<oid*>(std::malloc(enterprise.size() * sizeof(oid)));
    std::memcpy(pdu->enterprise, enterprise.data(), enterprise.size() * sizeof(oid));
    pdu->enterprise_length = enterprise.size();
    in_addr agent{};
    ::inet_pton(AF_INET, content.agentAddress.c_str(), &agent);
    std::memcpy(pdu->agent_addr, &agent, sizeof pdu->agent_addr);
    pdu->trap_type = content.genericTrap;
    pdu->specific_type = content.specificTrap;
    // The version 1 timestamp field takes upTime, in hundredths of a second.
    pdu->time = static_cast<long>(content.upTime);
    return pdu;
}

netsnmp_pdu* version2Pdu(const TrapContent& content)
{
    netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_TRAP2);
    // A version 2c trap starts with the sysUpTime.0 and snmpTrapOID.0 bindings, in that order.
    // encodeTrap appends the content's variables after them.
    const std::vector<oid> upTimeName = parseOid("1.3.6.1.2.1.1.3.0");
    const auto upTime = static_cast<u_long>(content.upTime);
    snmp_pdu_add_variable(pdu, upTimeName.data(), upTimeName.size(), ASN_TIMETICKS, &upTime, sizeof upTime);
    addVariable(pdu, {"1.3.6.1.6.3.1.1.4.1.0", TrapVariable::Kind::Oid, content.trapOid, 0});
    return pdu;
}

}  // namespace

std::vector<uint8_t> encodeTrap(const TrapContent& content)
{
    netsnmp_pdu* pdu = content.version1 ? version1Pdu(content) : version2Pdu(content);
    for (const TrapVariable& variable : content.variables)
        addVariable(pdu, variable);
    pdu->version = content.version1 ? SNMP_VERSION_1 : SNMP_VERSION_2c;
    // The community is copied with its terminator into malloc'd memory that the PDU owns, just
    // like the enterprise.
    pdu->community = static_cast<u_char*>(std::malloc(content.community.size() + 1));
    std::memcpy(pdu->community, content.community.c_str(), content.community.size() + 1);
    pdu->community_len = content.community.size();

    // A zeroed session only carries the version that snmp_build encodes with.
    netsnmp_session session{};
    session.version = pdu->version;
    auto* buffer = static_cast<u_char*>(std::malloc(kBuildBuffer));
    size_t bufferLength = kBuildBuffer;
    size_t offset = 0;
    std::vector<uint8_t> datagram;
    // Built back to front the message ends at the end of the buffer (offset is its length);
    // built front to back it starts the buffer and the length comes back in bufferLength.
    if (buffer && snmp_build(&buffer, &bufferLength, &offset, &session, pdu) == 0) {
        if (offset > 0)
            datagram.assign(buffer + bufferLength - offset, buffer + bufferLength);
        else
            datagram.assign(buffer, buffer + bufferLength);
    }
    std::free(buffer);
    snmp_free_pdu(pdu);
    // The result is empty when the buffer allocation fails or snmp_build reports an error.
    return datagram;
}

TrapContent loginTrap(bool success, bool version1, const std::string& community, const std::string& agentAddress,
                      const std::string& user)
{
    TrapContent content;
    content.version1 = version1;
    content.community = community;
    content.agentAddress = agentAddress;
    content.enterprise = std::string(kEnterprise) + ".2.1";
    // Success uses specific trap 1 and notification .0.1, failure uses 2 and .0.2, so versions 1
    // and 2c name the same event. The user name goes under .1.4.
    content.specificTrap = success ? 1 : 2;
    content.trapOid = std::string(kEnterprise) + (success ? ".2.1.0.1" : ".2.1.0.2");
    content.variables.push_back({std::string(kEnterprise) + ".1.4", TrapVariable::Kind::Text, user, 0});
    return content;
}

TrapContent portEventTrap(int port, const std::string& title, const std::string& alarm, bool version1,
                          const std::string& community, const std::string& agentAddress)
{
    TrapContent content;
    content.version1 = version1;
    content.community = community;
    content.agentAddress = agentAddress;
    content.enterprise = std::string(kEnterprise) + ".2.2";
    content.specificTrap = 1;
    content.trapOid = std::string(kEnterprise) + ".2.2.0.1";
    // The port number goes under .1.1 as an integer, the title under .1.2 and the alarm under
    // .1.3.
    content.variables.push_back({std::string(kEnterprise) + ".1.1", TrapVariable::Kind::Integer, {}, port});
    content.variables.push_back({std::string(kEnterprise) + ".1.2", TrapVariable::Kind::Text, title, 0});
    content.variables.push_back({std::string(kEnterprise) + ".1.3", TrapVariable::Kind::Text, alarm, 0});
    return content;
}

TrapSocketSender::~TrapSocketSender()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<std::string> TrapSocketSender::open(const std::string& sourceAddress, const std::string& receiverAddress,
                                                  uint16_t receiverPort)
{
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return "cannot create a trap socket";
    sockaddr_in source{};
    source.sin_family = AF_INET;
    // An empty source leaves sin_addr zero, which binds the wildcard address, and port 0 lets the
    // system pick the local port.
    if (!sourceAddress.empty() && ::inet_pton(AF_INET, sourceAddress.c_str(), &source.sin_addr) != 1)
        return "not an IPv4 address: " + sourceAddress;
    if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0)
        return "cannot send traps from " + sourceAddress;
    sockaddr_in receiver{};
    receiver.sin_family = AF_INET;
    receiver.sin_port = htons(receiverPort);
    if (::inet_pton(AF_INET, receiverAddress.c_str(), &receiver.sin_addr) != 1)
        return "not an IPv4 address: " + receiverAddress;
    // Connecting fixes the destination, so the messages sent by sendmmsg carry no address of their
    // own.
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&receiver), sizeof receiver) != 0)
        return "cannot reach the trap receiver " + receiverAddress;
    return std::nullopt;
}

size_t TrapSocketSender::send(const std::vector<const std::vector<uint8_t>*>& datagrams)
{
    constexpr size_t kBatch = 64;
    size_t sent = 0;
    while (sent < datagrams.size()) {
        const size_t count = std::min(kBatch, datagrams.size() - sent);
        // The headers are zeroed each round, so msg_name stays null and every message goes to the
        // connected receiver.
        std::array<mmsghdr, kBatch> headers{};
        std::array<iovec, kBatch> vectors{};
        for (size_t i = 0; i < count; ++i) {
            const std::vector<uint8_t>& datagram = *datagrams[sent + i];
            vectors[i] = {const_cast<uint8_t*>(datagram.data()), datagram.size()};
            headers[i].msg_hdr.msg_iov = &vectors[i];
            headers[i].msg_hdr.msg_iovlen = 1;
        }
        // sendmmsg may send fewer than count messages; the loop continues from the first one not
        // sent. An error or zero stops it, and the count that went out is returned.
        const int done = ::sendmmsg(m_fd, headers.data(), static_cast<unsigned>(count), 0);
        if (done <= 0)
            break;
        sent += static_cast<size_t>(done);
    }
    return sent;
}

}  // namespace quenda::devsim
