#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "devsim/request_decoder.h"
#include "devsim/virtual_device.h"

namespace quenda::devsim {

// Response codes a device answers with.
enum ResponseCode : uint8_t {
    kGetAnswer = 0xA2,
    kSetAnswer = 0xB2,
    kRefusal = 0xC0,
    kPortListAnswer = 0xD5,
    kPortStatusAnswer = 0xD7,
    kRebootAnswer = 0xFF,
};

// Writes a device's answers to one request: the request's layout up to the command code
// (signature, the request's class with the device's MAC, the request's credentials, body
// length, the transaction id bytes as received) with the response code, then the data and
// the 16-bit sum of every byte before it in the device's byte order.
class ResponseWriter final {
public:
    ResponseWriter(const VirtualDevice& device, const DecodedRequest& request);

    // Get, set, reboot and refusal answers: the body length counts from its own first byte to
    // the end of the data.
    std::vector<uint8_t> management(uint8_t code, std::span<const uint8_t> data) const;
    // Monitor answers: the port count or port number, then text records (length byte and
    // text, at most 255 bytes). Their body length is 2 plus the bytes of the text records,
    // the count at which the console's record counter stops.
    std::vector<uint8_t> monitor(uint8_t code, uint8_t portByte, const std::vector<std::string>& texts) const;

private:
    std::vector<uint8_t> header() const;
    void finish(std::vector<uint8_t>& out) const;

    const VirtualDevice& m_device;
    const DecodedRequest& m_request;
};

}  // namespace quenda::devsim
