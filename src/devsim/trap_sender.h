#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quenda::devsim {

// One variable binding of a trap to send: its OID and a value of the listed kinds.
struct TrapVariable {
    enum class Kind { Text, Integer, Oid };
    std::string oid;
    Kind kind = Kind::Text;
    std::string text;
    long integer = 0;
};

// What a virtual device sends: a version 1 or 2c trap of the device's enterprise.
struct TrapContent {
    bool version1 = false;
    std::string community = "public";
    std::string agentAddress;      // version 1: the agent address field
    std::string enterprise;        // version 1: the enterprise; version 2c: unused
    std::string trapOid;           // version 2c: snmpTrapOID.0
    int genericTrap = 6;           // version 1
    int specificTrap = 0;          // version 1
    unsigned long upTime = 0;      // hundredths of a second
    std::vector<TrapVariable> variables;
};

// The datagram of a trap, encoded by the SNMP library; empty when it cannot be built.
std::vector<uint8_t> encodeTrap(const TrapContent& content);

// The device's enterprise and notification OIDs of the traps a virtual device sends.
TrapContent loginTrap(bool success, bool version1, const std::string& community, const std::string& agentAddress,
                      const std::string& user);
TrapContent portEventTrap(int port, const std::string& title, const std::string& alarm, bool version1,
                          const std::string& community, const std::string& agentAddress);

// A datagram socket that sends from a loopback address of its own (so a receiver sees a
// device per address).
class TrapSocketSender final {
public:
    TrapSocketSender() = default;
    ~TrapSocketSender();
    TrapSocketSender(const TrapSocketSender&) = delete;
    TrapSocketSender& operator=(const TrapSocketSender&) = delete;

    // Binds to the source address (empty: any) and aims at the receiver; the error text otherwise.
    std::optional<std::string> open(const std::string& sourceAddress, const std::string& receiverAddress,
                                    uint16_t receiverPort);
    // Sends the datagrams (at most 64 per system call); returns how many went out.
    size_t send(const std::vector<const std::vector<uint8_t>*>& datagrams);

private:
    int m_fd = -1;
};

}  // namespace quenda::devsim
