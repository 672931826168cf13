/*
 * Decodes one UDP datagram into a ReceivedTrap with net-snmp. The version is peeked by hand so
 * that only versions 1 and 2c reach snmp_parse. The PDU is kept only if it is a trap of its
 * version. Each binding gets a dotted OID and a value chosen by its syntax code. For version 1,
 * the header becomes sysUpTime.0 and snmpTrapOID.0 bindings in front, with agent address and
 * enterprise bindings after, so both versions share one layout.
 */
#include "traps/trap_datagram.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <memory>
#include <vector>

#include "protocol/byte_reader.h"

namespace quenda {

namespace {

constexpr uint8_t kSequenceTag = 0x30;
constexpr uint8_t kIntegerTag = 0x02;

// The message version field, read by hand so that the library is only asked to parse the
// two community-based versions.
std::optional<long> messageVersion(std::span<const uint8_t> datagram)
{
    ByteReader reader(datagram);
    // The message must open with a SEQUENCE, whose length is skipped in short or long form.
    if (reader.u8() != kSequenceTag)
        return std::nullopt;
    const std::optional<uint8_t> length = reader.u8();
    // A length byte with the top bit set is long form, and its low seven bits count the length
    // bytes that follow, e.g. 0x82 means two more. A datagram too short for them gives nothing.
    if (!length || (*length & 0x80 && !reader.skip(*length & 0x7f)))
        return std::nullopt;
    // The version must be an INTEGER of exactly one byte; any such value is returned and the
    // caller refuses all but 1 and 2c.
    if (reader.u8() != kIntegerTag || reader.u8() != 1)
        return std::nullopt;
    const std::optional<uint8_t> version = reader.u8();
    if (!version)
        return std::nullopt;
    return static_cast<long>(*version);
}

struct PduDeleter {
    void operator()(netsnmp_pdu* pdu) const { snmp_free_pdu(pdu); }
};

std::vector<uint32_t> subIdentifiers(const oid* name, size_t length)
{
    std::vector<uint32_t> parts(length);
    for (size_t i = 0; i < length; ++i)
        parts[i] = static_cast<uint32_t>(name[i]);
    return parts;
}

std::string octets(const netsnmp_variable_list& variable)
{
    if (!variable.val.string || variable.val_len == 0)
        return {};
    return std::string(reinterpret_cast<const char*>(variable.val.string), variable.val_len);
}

TrapValue valueOf(const netsnmp_variable_list& variable)
{
    const auto syntax = static_cast<SmiSyntax>(variable.type);
    switch (syntax) {
    case SmiSyntax::Integer32:
        return integerValue(variable.val.integer ? *variable.val.integer : 0);
    case SmiSyntax::Counter32:
    case SmiSyntax::Gauge32:
    case SmiSyntax::TimeTicks:
    case SmiSyntax::UInteger32:
        // These 32-bit kinds arrive in the integer field and are cast to 32 bits before widening,
        // so they stay in 0..4294967295.
        return unsignedValue(syntax, variable.val.integer ? static_cast<uint32_t>(*variable.val.integer) : 0);
    case SmiSyntax::Counter64: {
        const counter64* value = variable.val.counter64;
        // Counter64 arrives as two halves, each masked to 32 bits; e.g. high 1 and low 2 give
        // 4294967298.
        const uint64_t number = value ? (static_cast<uint64_t>(value->high & 0xffffffffUL) << 32) |
                                            (value->low & 0xffffffffUL)
                                      : 0;
        return unsignedValue(syntax, number);
    }
    case SmiSyntax::ObjectIdentifier:
        // val_len counts bytes, so dividing by sizeof(oid) gives the number of sub-identifiers.
        return oidValue(variable.val.objid ? subIdentifiers(variable.val.objid, variable.val_len / sizeof(oid))
                                           : std::vector<uint32_t>{});
    case SmiSyntax::Bits:
    case SmiSyntax::OctetString:
    case SmiSyntax::IpAddress:
    case SmiSyntax::Opaque:
    case SmiSyntax::NsapAddress:
        return octetValue(syntax, octets(variable));
    default:
        break;
    }
    // Null, the exception codes and any unknown code keep only the syntax byte as received.
    TrapValue value;
    value.syntax = variable.type;
    return value;
}

TrapBinding bindingOf(const netsnmp_variable_list& variable)
{
    return {dottedOid(subIdentifiers(variable.name, variable.name_length)), valueOf(variable)};
}

// The version 2 form of a version 1 trap's header fields.
void addVersion1Header(const netsnmp_pdu& pdu, std::vector<TrapBinding>& bindings)
{
    bindings.push_back({kSysUpTimeOid, unsignedValue(SmiSyntax::TimeTicks, static_cast<uint32_t>(pdu.time))});
    const std::vector<uint32_t> enterprise = subIdentifiers(pdu.enterprise, pdu.enterprise ? pdu.enterprise_length : 0);
    std::vector<uint32_t> trapOid;
    // Generic types 0 to 5 map to 1.3.6.1.6.3.1.1.5 followed by type+1; e.g. type 2 gives
    // 1.3.6.1.6.3.1.1.5.3.
    if (pdu.trap_type >= SNMP_TRAP_COLDSTART && pdu.trap_type < SNMP_TRAP_ENTERPRISESPECIFIC) {
        trapOid = {1, 3, 6, 1, 6, 3, 1, 1, 5, static_cast<uint32_t>(pdu.trap_type + 1)};
    } else {
        // Enterprise-specific traps, and any other type, become the enterprise OID followed by 0
        // and the specific code; e.g. enterprise 1.3.6.1.4.1.99 with specific 7 gives
        // 1.3.6.1.4.1.99.0.7.
        trapOid = enterprise;
        trapOid.push_back(0);
        trapOid.push_back(static_cast<uint32_t>(pdu.specific_type));
    }
    bindings.push_back({kTrapOidOid, oidValue(trapOid)});
}

void addVersion1Trailer(const netsnmp_pdu& pdu, std::vector<TrapBinding>& bindings)
{
    const std::string agent(reinterpret_cast<const char*>(pdu.agent_addr), sizeof(pdu.agent_addr));
    bindings.push_back({kTrapAgentAddressOid, octetValue(SmiSyntax::IpAddress, agent)});
    bindings.push_back(
        {kTrapEnterpriseOid, oidValue(subIdentifiers(pdu.enterprise, pdu.enterprise ? pdu.enterprise_length : 0))});
}

}  // namespace

std::optional<ReceivedTrap> readTrapDatagram(std::span<const uint8_t> datagram, const std::string& sourceAddress)
{
    const std::optional<long> version = messageVersion(datagram);
    if (version != SNMP_VERSION_1 && version != SNMP_VERSION_2c)
        return std::nullopt;
    netsnmp_session session{};
    session.version = *version;
    // The PDU is zero-filled, so every field the parse does not set stays null or zero.
    std::unique_ptr<netsnmp_pdu, PduDeleter> pdu(static_cast<netsnmp_pdu*>(calloc(1, sizeof(netsnmp_pdu))));
    if (!pdu)
        return std::nullopt;
    // The library parses from a writable buffer; it only reads it. The buffer is reused, so
    // a trap costs no allocation for it.
    thread_local std::vector<u_char> bytes;
    bytes.assign(datagram.begin(), datagram.end());
    if (snmp_parse(nullptr, &session, pdu.get(), bytes.data(), bytes.size()) != 0)
        return std::nullopt;
    // The PDU type must match the version; other PDU types give nothing.
    const bool isVersion1Trap = pdu->version == SNMP_VERSION_1 && pdu->command == SNMP_MSG_TRAP;
    const bool isVersion2Trap = pdu->version == SNMP_VERSION_2c && pdu->command == SNMP_MSG_TRAP2;
    if (!isVersion1Trap && !isVersion2Trap)
        return std::nullopt;

    ReceivedTrap trap;
    if (pdu->community)
        trap.community.assign(reinterpret_cast<const char*>(pdu->community), pdu->community_len);
    trap.message.sourceAddress = sourceAddress;
    trap.message.errorStatus = isVersion2Trap ? pdu->errstat : 0;
    std::vector<TrapBinding>& bindings = trap.message.bindings;
    // The order here (header, received bindings, trailer) is the layout TrapMessage describes.
    if (isVersion1Trap)
        addVersion1Header(*pdu, bindings);
    for (const netsnmp_variable_list* variable = pdu->variables; variable; variable = variable->next_variable)
        bindings.push_back(bindingOf(*variable));
    if (isVersion1Trap)
        addVersion1Trailer(*pdu, bindings);
    return trap;
}

}  // namespace quenda
