/*
 * Builds the bytes of one management request. It writes the class block, then the user and
 * password as length-prefixed texts, then the 16-bit body length. The transaction id, the command
 * code and the command data follow. A 16-bit checksum over all bytes before it comes last.
 * Multi-byte fields use the header's byte order. The request is refused when a text is longer than
 * 255 bytes or the body length exceeds 65535.
 */
#include "protocol/management_request.h"

#include <limits>

namespace quenda {

namespace {

constexpr size_t kMaxTextLength = std::numeric_limits<uint8_t>::max();
// Body length, transaction id and command code.
constexpr size_t kBodyOverhead = 5;

void appendText(std::vector<uint8_t>& out, const std::string& text)
{
    // The length is a single byte; frameRequest checks the text sizes before it gets here.
    out.push_back(static_cast<uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

void appendClassBlock(std::vector<uint8_t>& out, const RequestHeader& header)
{
    out.insert(out.end(), kSignature.begin(), kSignature.end());
    out.push_back(static_cast<uint8_t>(header.messageClass));
    // The MAC is written for every class but ByIp, and the version byte only for ByMac.
    if (header.messageClass != MessageClass::ByIp)
        out.insert(out.end(), header.mac.begin(), header.mac.end());
    if (header.messageClass == MessageClass::ByMac)
        out.push_back(kProtocolVersion2Byte);
}

}  // namespace

std::optional<ManagementRequest> frameRequest(const RequestHeader& header, uint16_t transactionId,
                                              uint8_t commandCode, std::span<const uint8_t> commandData)
{
    if (header.user.size() > kMaxTextLength || header.password.size() > kMaxTextLength)
        return std::nullopt;
    // With 4 bytes of command data the body length is 9.
    const size_t bodyLength = kBodyOverhead + commandData.size();
    if (bodyLength > std::numeric_limits<uint16_t>::max())
        return std::nullopt;

    ManagementRequest request;
    auto& out = request.bytes;
    appendClassBlock(out, header);
    appendText(out, header.user);
    appendText(out, header.password);
    appendU16(out, static_cast<uint16_t>(bodyLength), header.order);
    // The id is kept in request.transactionId as well as in the bytes, so that an answer can be
    // matched to it.
    writeU16(request.transactionId.data(), transactionId, header.order);
    out.insert(out.end(), request.transactionId.begin(), request.transactionId.end());
    out.push_back(commandCode);
    out.insert(out.end(), commandData.begin(), commandData.end());
    // The checksum covers everything appended so far, so it must be the last field written.
    appendU16(out, checksum16(out), header.order);
    return request;
}

}  // namespace quenda
