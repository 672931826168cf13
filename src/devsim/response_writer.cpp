/*
 * Builds a device's answers by mirroring the request's header and then appending a body and a
 * checksum. header copies the signature and the class. For classes other than 0xDA it adds the
 * device's MAC, for 0xDB the 0x02 version byte, and then the request's credentials. management and
 * monitor each add their own body length and payload, then call finish. finish appends the sum of
 * everything already in the vector. The device and the request are held by reference and must
 * outlive the writer.
 */
#include "devsim/response_writer.h"

#include <algorithm>

#include "devsim/device_wire.h"

namespace quenda::devsim {

namespace {

constexpr uint8_t kClassIp = 0xDA;
constexpr uint8_t kClassMac = 0xDB;
constexpr size_t kMaxText = 255;

void appendText(std::vector<uint8_t>& out, std::string_view text)
{
    // Texts over 255 bytes are cut so that the length still fits in one byte; a 300-byte user name
    // is echoed as its first 255 bytes.
    text = text.substr(0, std::min(text.size(), kMaxText));
    out.push_back(static_cast<uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

ResponseWriter::ResponseWriter(const VirtualDevice& device, const DecodedRequest& request)
    : m_device(device), m_request(request)
{
}

std::vector<uint8_t> ResponseWriter::header() const
{
    std::vector<uint8_t> out{0x03, 0xA8, 0x16, m_request.classByte};
    if (m_request.classByte != kClassIp)
        out.insert(out.end(), m_device.mac.begin(), m_device.mac.end());
    if (m_request.classByte == kClassMac)
        out.push_back(0x02);
    appendText(out, m_request.user);
    appendText(out, m_request.password);
    return out;
}

std::vector<uint8_t> ResponseWriter::management(uint8_t code, std::span<const uint8_t> data) const
{
    std::vector<uint8_t> out = header();
    // For example, 3 data bytes give a body length of 8: the length word (2), the transaction id
    // (2), the code (1) and the data (3).
    put16(out, static_cast<uint16_t>(5 + data.size()), m_device.highByteFirst());
    out.insert(out.end(), m_request.transactionId.begin(), m_request.transactionId.end());
    out.push_back(code);
    out.insert(out.end(), data.begin(), data.end());
    finish(out);
    return out;
}

std::vector<uint8_t> ResponseWriter::monitor(uint8_t code, uint8_t portByte, const std::vector<std::string>& texts) const
{
    std::vector<uint8_t> records;
    for (const std::string& text : texts)
        appendText(records, text);
    std::vector<uint8_t> out = header();
    // For the texts "A" and "BC" the records are 01 41 02 42 43, which is 5 bytes, so the body
    // length is 7.
    put16(out, static_cast<uint16_t>(2 + records.size()), m_device.highByteFirst());
    out.insert(out.end(), m_request.transactionId.begin(), m_request.transactionId.end());
    out.push_back(code);
    out.push_back(portByte);
    out.insert(out.end(), records.begin(), records.end());
    finish(out);
    return out;
}

void ResponseWriter::finish(std::vector<uint8_t>& out) const
{
    // Sums the whole vector, header and body alike, so it must run after everything else has been
    // appended.
    uint16_t checksum = sum16(out.data(), out.size());
    if (m_device.corruptChecksum)
        checksum = static_cast<uint16_t>(checksum + 1);
    put16(out, checksum, m_device.highByteFirst());
}

}  // namespace quenda::devsim
