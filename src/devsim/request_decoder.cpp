/*
 * Turns a received datagram into a DecodedRequest, or into a text naming the first thing wrong
 * with it. It reads sequentially through one WireReader, so each failure is reported where the
 * datagram ran out. decode checks signature, class, MAC, version byte and credentials. It then
 * hands the same reader to decodeBody for length, transaction id, command, data, checksum and
 * trailing pad. addressedMac reads only far enough to find which device a request names. The byte
 * order of the length and checksum words comes from the flag given at construction.
 */
#include "devsim/request_decoder.h"

#include <algorithm>

#include "devsim/device_wire.h"
#include "devsim/wire_reader.h"

namespace quenda::devsim {

namespace {

constexpr uint8_t kSignature[3] = {0x03, 0xA8, 0x16};
constexpr uint8_t kClassIp = 0xDA;
constexpr uint8_t kClassMac = 0xDB;
constexpr uint8_t kClassMonitor = 0xDD;

DecodeOutcome malformed(std::string problem)
{
    return DecodeOutcome{std::nullopt, std::move(problem)};
}

}  // namespace

std::optional<std::array<uint8_t, 6>> RequestDecoder::addressedMac(std::span<const uint8_t> datagram)
{
    WireReader reader(datagram);
    const auto head = reader.take(3);
    const auto classByte = reader.byte();
    // Class 0xDA carries no MAC, so it names no device and yields nothing here. The signature is
    // not compared at this step.
    if (!head || !classByte || (*classByte != kClassMac && *classByte != kClassMonitor))
        return std::nullopt;
    const auto bytes = reader.take(6);
    if (!bytes)
        return std::nullopt;
    std::array<uint8_t, 6> mac{};
    std::copy(bytes->begin(), bytes->end(), mac.begin());
    return mac;
}

DecodeOutcome RequestDecoder::decode(std::span<const uint8_t> datagram) const
{
    WireReader reader(datagram);
    const auto signature = reader.take(3);
    const auto classByte = reader.byte();
    // A datagram shorter than four bytes fails here, before the signature is compared.
    if (!signature || !classByte)
        return malformed("only " + std::to_string(datagram.size()) + " bytes");
    if (!std::equal(signature->begin(), signature->end(), kSignature))
        return malformed("wrong signature");
    DecodedRequest request;
    request.classByte = *classByte;
    if (request.classByte != kClassIp && request.classByte != kClassMac && request.classByte != kClassMonitor)
        return malformed("unknown class byte " + std::to_string(request.classByte));
    // Exactly four bytes with class 0xDA is the probe, and the request keeps its default Probe
    // kind.
    if (reader.remaining() == 0) {
        if (request.classByte != kClassIp)
            return malformed("a probe must use class 0xDA");
        return DecodeOutcome{request, {}};
    }

    request.kind = DecodedRequest::Kind::Management;
    // Class 0xDA management requests carry no MAC, so request.mac stays all zeros for them.
    if (request.classByte != kClassIp) {
        const auto mac = reader.take(6);
        if (!mac)
            return malformed("ends inside the MAC address");
        std::copy(mac->begin(), mac->end(), request.mac.begin());
    }
    // A missing version byte reads as nullopt and fails this comparison just as a wrong value
    // does.
    if (request.classByte == kClassMac && reader.byte() != std::optional<uint8_t>(0x02))
        return malformed("class 0xDB without the protocol version byte 0x02");
    auto user = reader.text();
    if (!user)
        return malformed("ends inside the user name");
    auto password = reader.text();
    if (!password)
        return malformed("ends inside the password");
    request.user = std::move(*user);
    request.password = std::move(*password);
    return decodeBody(reader, std::move(request));
}

DecodeOutcome RequestDecoder::decodeBody(WireReader& reader, DecodedRequest request) const
{
    const auto bodyLength = reader.word(m_highByteFirst);
    const auto transactionId = reader.take(2);
    const auto command = reader.byte();
    if (!bodyLength || !transactionId || !command)
        return malformed("ends before the command code");
    request.bodyLength = *bodyLength;
    request.transactionId = {(*transactionId)[0], (*transactionId)[1]};
    request.command = *command;
    // Five covers the length word itself, the two transaction id bytes and the command byte. For
    // example, a body length of 9 means 4 data bytes.
    if (request.bodyLength < 5)
        return malformed("body length " + std::to_string(request.bodyLength) + " is below 5");
    const auto data = reader.take(request.bodyLength - 5u);
    // This is taken before the checksum word is read, so the sum runs from the signature through
    // the last data byte and excludes the checksum.
    const std::span<const uint8_t> summed = reader.consumed();
    const auto received = reader.word(m_highByteFirst);
    if (!data || !received)
        return malformed("body length " + std::to_string(request.bodyLength) + " runs past the datagram");
    request.commandData.assign(data->begin(), data->end());

    const uint16_t expected = sum16(summed.data(), summed.size());
    if (expected != *received)
        return malformed("checksum " + std::to_string(*received) + ", expected " + std::to_string(expected));
    // Zero trailing bytes or a single 0x00 pass. One 0x01, or two 0x00 bytes, are rejected.
    const size_t trailing = reader.remaining();
    const auto pad = reader.byte();
    if (trailing > 1 || (trailing == 1 && pad != std::optional<uint8_t>(0x00)))
        return malformed(std::to_string(trailing) + " unexpected bytes after the checksum");
    request.padded = trailing == 1;
    return DecodeOutcome{request, {}};
}

}  // namespace quenda::devsim
