/*
 * Builds location reports as a byte vector: a fixed four-byte header, then records made of a type
 * byte, a length byte and the value. Each setter appends one record and returns *this so calls
 * chain. raw appends bytes exactly as given, which tests use for record types the parser does not
 * know. span hands the bytes straight to handleDatagram, and datagram copies them for sending over
 * a socket.
 */
#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quenda::test {

// A location report written byte by byte, as a device would send it.
class ReportBytes final {
public:
    ReportBytes() : m_bytes{0xF1, 0xAA, 0xAA, 0xBC} {}

    ReportBytes& text(uint8_t type, const std::string& value)
    {
        m_bytes.push_back(type);
        // The length is one byte, so a value must stay under 256 bytes for the record to match its
        // length.
        m_bytes.push_back(static_cast<uint8_t>(value.size()));
        for (char c : value)
            m_bytes.push_back(static_cast<uint8_t>(c));
        return *this;
    }
    ReportBytes& name(const std::string& value) { return text(1, value); }
    ReportBytes& model(const std::string& value) { return text(2, value); }
    ReportBytes& serial(const std::string& value) { return text(3, value); }
    ReportBytes& mac(std::array<uint8_t, 6> value) { return raw({0x04, 0x06, value[0], value[1], value[2], value[3], value[4], value[5]}); }
    ReportBytes& ip(std::array<uint8_t, 4> value) { return raw({0x05, 0x04, value[0], value[1], value[2], value[3]}); }
    ReportBytes& ports(std::initializer_list<uint16_t> values)
    {
        m_bytes.push_back(0x06);
        // The length counts two bytes per port. Each port goes high byte first, so 4001 is written
        // as 0x0F 0xA1.
        m_bytes.push_back(static_cast<uint8_t>(values.size() * 2));
        for (uint16_t value : values) {
            m_bytes.push_back(static_cast<uint8_t>(value >> 8));
            m_bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        }
        return *this;
    }
    ReportBytes& raw(std::initializer_list<uint8_t> bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }

    std::span<const uint8_t> span() const { return m_bytes; }
    QByteArray datagram() const
    {
        return QByteArray(reinterpret_cast<const char*>(m_bytes.data()), static_cast<qsizetype>(m_bytes.size()));
    }

private:
    std::vector<uint8_t> m_bytes;
};

}  // namespace quenda::test
