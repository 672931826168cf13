#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace quenda {

// Every management datagram, probe included, starts with these three bytes and a class byte.
inline constexpr std::array<uint8_t, 3> kSignature{0x03, 0xA8, 0x16};
inline constexpr uint16_t kDevicePort = 2002;

enum class MessageClass : uint8_t {
    ByIp = 0xDA,     // device addressed by its IP address (protocol version 1)
    ByMac = 0xDB,    // device addressed by its MAC address (protocol version 2)
    Monitor = 0xDD,  // monitor messages, addressed by MAC
};

inline constexpr uint8_t kProtocolVersion2Byte = 0x02;

enum CommandCode : uint8_t {
    CmdGet = 0xA0,
    CmdSet = 0xB0,
    CmdReboot = 0xF0,
    CmdPortList = 0xD4,
    CmdPortStatus = 0xD6,
};

enum ResponseCode : uint8_t {
    RespGet = 0xA2,
    RespSet = 0xB2,
    RespReboot = 0xFF,
    RespRefused = 0xC0,
    RespPortList = 0xD5,
    RespPortStatus = 0xD7,
};

// The probe request: the signature and class 0xDA, nothing else.
inline constexpr std::array<uint8_t, 4> kProbeRequest{0x03, 0xA8, 0x16, 0xDA};

// Port status requests always carry this transaction id.
inline constexpr uint16_t kPortStatusTransactionId = 5000;
// Get and set requests stop taking records once the message has grown past this size.
inline constexpr size_t kRequestSizeLimit = 520;
// The record that asks for every parameter of the device (id "0", value length 0).
inline constexpr std::array<uint8_t, 4> kGetEverythingRecord{0x01, 0x00, 0x00, 0x00};

// 16-bit sum (modulo 65536) of the bytes as unsigned values.
uint16_t checksum16(std::span<const uint8_t> bytes);

// True when the first three bytes are the signature.
bool hasSignature(std::span<const uint8_t> datagram);

}  // namespace quenda
