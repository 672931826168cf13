#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quenda {

// SMI syntax codes of a binding's value, as they appear on the wire.
enum class SmiSyntax : uint8_t {
    Integer32 = 0x02,
    Bits = 0x03,
    OctetString = 0x04,
    Null = 0x05,
    ObjectIdentifier = 0x06,
    IpAddress = 0x40,
    Counter32 = 0x41,
    Gauge32 = 0x42,
    TimeTicks = 0x43,
    Opaque = 0x44,
    NsapAddress = 0x45,
    Counter64 = 0x46,
    UInteger32 = 0x47,
    NoSuchObject = 0x80,
    NoSuchInstance = 0x81,
    EndOfMibView = 0x82,
};

// A binding's value: the syntax code as received and the part of the value that syntax uses
// (the signed or unsigned number, the octets, or the sub-identifiers).
struct TrapValue {
    uint8_t syntax = static_cast<uint8_t>(SmiSyntax::Null);
    int64_t integer = 0;
    uint64_t unsignedValue = 0;
    std::string octets;
    std::vector<uint32_t> subIdentifiers;

    bool operator==(const TrapValue&) const = default;
};

struct TrapBinding {
    std::string oid;  // dotted decimal
    TrapValue value;

    bool operator==(const TrapBinding&) const = default;
};

// One received trap as the decoder sees it: the sender, the error status of the PDU and the
// bindings in the version 2 form (a version 1 trap already rewritten: sysUpTime.0 and
// snmpTrapOID.0 first, the agent address and the enterprise last).
struct TrapMessage {
    std::string sourceAddress;
    int64_t errorStatus = 0;
    std::vector<TrapBinding> bindings;
};

inline constexpr const char* kSysUpTimeOid = "1.3.6.1.2.1.1.3.0";
inline constexpr const char* kTrapOidOid = "1.3.6.1.6.3.1.1.4.1.0";
inline constexpr const char* kTrapEnterpriseOid = "1.3.6.1.6.3.1.1.4.3.0";
inline constexpr const char* kTrapAgentAddressOid = "1.3.6.1.3.1057.1";

// Value helpers for building bindings by hand (the datagram reader, the tests).
TrapValue integerValue(int64_t value);
TrapValue unsignedValue(SmiSyntax syntax, uint64_t value);
TrapValue octetValue(SmiSyntax syntax, std::string octets);
TrapValue oidValue(const std::vector<uint32_t>& subIdentifiers);
TrapValue oidValue(const std::string& dotted);
TrapValue emptyValue(SmiSyntax syntax);

// Sub-identifiers in decimal joined by ".".
std::string dottedOid(const std::vector<uint32_t>& subIdentifiers);

}  // namespace quenda
