#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "devsim/parameter_store.h"

namespace quenda::devsim {

// The parameter records of a get answer, packed into datagrams.
//
// Each requested id answers with one record: a table id (the single component 0, or one
// whose last component is 0) with the values of its rows concatenated in definition order,
// each at its definition size; any other id with its value. The value length of every record
// is the byte count of its value.
//
// Split rule: an answer datagram holds at most kMaxDatagram bytes (below the 1500 bytes the
// console reads). Records are packed in request order, each datagram taking as many whole
// records as fit, and every datagram is a complete 0xA2 answer with the request's transaction
// id. A table record that does not fit into one datagram on its own is replaced by the
// records of its sub-tables, one level down ("0" by "1.0", "2.0", ...; "5.0" by "5.1.0",
// "5.2.0", ...), and a table with no deeper level by the records of its single rows.
class GetAnswerBuilder final {
public:
    static constexpr size_t kMaxDatagram = 1400;

    // headerBytes: what an answer datagram holds besides its records (header, body length,
    // transaction id, code and checksum).
    GetAnswerBuilder(const ParameterStore& store, size_t headerBytes);

    // Adds the answer records of one requested id; false when the device has no such
    // parameter (or no row in the table).
    bool add(std::span<const uint8_t> id);
    // Puts a record that no definition has in front of every datagram.
    void addUnknownRecordToEach() { m_unknownRecord = true; }

    // The record bytes of each answer datagram (one empty entry when nothing was asked).
    std::vector<std::vector<uint8_t>> datagrams() const;

private:
    std::vector<uint8_t> tableRecord(std::span<const uint8_t> id, const std::vector<size_t>& rows) const;
    void addTable(std::span<const uint8_t> id, const std::vector<size_t>& rows);

    const ParameterStore& m_store;
    size_t m_headerBytes;
    bool m_unknownRecord = false;
    std::vector<std::vector<uint8_t>> m_records;
};

// The record "250.250.250" with one value byte, which no shipped definition has.
std::vector<uint8_t> unknownParameterRecord(bool highByteFirst);

}  // namespace quenda::devsim
