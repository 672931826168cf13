#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/mac_text.h"
#include "protocol/message_format.h"

namespace quenda {

// What a device reports in its answer to the probe request.
struct ProbeAnswer {
    MessageClass messageClass = MessageClass::ByIp;
    MacBytes mac{};
    int protocolVersion = 1;  // 1 for class 0xDA, the version byte for 0xDB
    uint8_t productId = 0;
    uint8_t firmwareMajor = 0;
    uint8_t firmwareMinor = 0;
    std::string name;  // as reported, possibly empty
    uint16_t computedChecksum = 0;
    uint16_t receivedChecksum = 0;

    bool checksumMatches() const { return computedChecksum == receivedChecksum; }
    std::string macText() const { return macToText(mac); }
    std::string productIdText() const;        // "%02d"
    std::string firmwareText() const;         // "%d.%d"
    std::string protocolVersionText() const;  // "%d"
};

enum class ProbeParseStatus {
    Ok,
    NotProbeResponse,  // wrong signature or a class other than 0xDA/0xDB: ignored silently
    Truncated,         // shorter than the fields it declares (name length, checksum): dropped
};

struct ProbeParseResult {
    ProbeParseStatus status = ProbeParseStatus::NotProbeResponse;
    ProbeAnswer answer;  // filled when status is Ok (checksum mismatch included)
};

// Reads a probe response from exactly the bytes that arrived; bytes after the checksum are
// ignored. A checksum mismatch is reported in the answer, not as a failure: the device is
// still listed.
ProbeParseResult parseProbeResponse(std::span<const uint8_t> datagram);

// The Probe list's form of a name: every white-space character becomes "_" (the device list
// file stores the name as one token), and an empty name reads "anonymous device".
std::string probeListName(const std::string& reportedName);

}  // namespace quenda
