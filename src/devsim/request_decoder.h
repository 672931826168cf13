#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quenda::devsim {

class WireReader;

// A request as a device reads it off the wire.
struct DecodedRequest {
    enum class Kind { Probe, Management };
    Kind kind = Kind::Probe;
    uint8_t classByte = 0;
    std::array<uint8_t, 6> mac{};  // classes 0xDB and 0xDD
    std::string user;
    std::string password;
    uint16_t bodyLength = 0;
    std::array<uint8_t, 2> transactionId{0, 0};
    uint8_t command = 0;
    std::vector<uint8_t> commandData;
    bool padded = false;  // one 0x00 followed the checksum
};

// What the device makes of one datagram: a request, or the reason it is malformed.
struct DecodeOutcome {
    std::optional<DecodedRequest> request;
    std::string problem;
};

// Reads probe and management requests from the device's side. The probe is exactly
// 03 A8 16 DA; every longer datagram must be a whole management request: known class (0xDB
// followed by the MAC and 0x02, 0xDD by the MAC), two length-prefixed credentials, a body
// length of at least 5 that ends inside the datagram, a checksum that matches, and after it
// nothing or one 0x00 byte.
class RequestDecoder final {
public:
    explicit RequestDecoder(bool highByteFirst) : m_highByteFirst(highByteFirst) {}

    DecodeOutcome decode(std::span<const uint8_t> datagram) const;

    // The class byte and the MAC of classes 0xDB/0xDD without any further check, so that a
    // broadcast request can be routed to the device it names before it is decoded.
    static std::optional<std::array<uint8_t, 6>> addressedMac(std::span<const uint8_t> datagram);

private:
    // From the body length to the end: command, data, checksum and the optional pad byte.
    DecodeOutcome decodeBody(WireReader& reader, DecodedRequest request) const;

    bool m_highByteFirst;
};

}  // namespace quenda::devsim
