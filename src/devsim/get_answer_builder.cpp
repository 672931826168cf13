/*
 * Builds the record bytes of a get answer. add turns each requested id into one record; a table
 * too big for a datagram becomes the records of its sub-tables instead. datagrams then packs the
 * records in order into as many answer bodies as the size limit needs, each opened by the
 * unknown-parameter record when one was asked for.
 */
#include "devsim/get_answer_builder.h"

#include <map>

#include "devsim/device_wire.h"

namespace quenda::devsim {

namespace {

// A record head is the id length byte, the id components, then the 16-bit value length, passed to
// put16 with the store's byte-order flag. For example, id 5.1.0 with 4 value bytes gives 03 05 01
// 00 followed by the two length bytes.
std::vector<uint8_t> recordHead(std::span<const uint8_t> id, size_t valueLength, bool highByteFirst)
{
    std::vector<uint8_t> record;
    record.push_back(static_cast<uint8_t>(id.size()));
    record.insert(record.end(), id.begin(), id.end());
    put16(record, static_cast<uint16_t>(valueLength), highByteFirst);
    return record;
}

}  // namespace

// The record is 7 bytes whichever byte order is used, which is why addTable can size it with
// false.
std::vector<uint8_t> unknownParameterRecord(bool highByteFirst)
{
    const uint8_t id[] = {250, 250, 250};
    std::vector<uint8_t> record = recordHead(id, 1, highByteFirst);
    record.push_back(0);
    return record;
}

GetAnswerBuilder::GetAnswerBuilder(const ParameterStore& store, size_t headerBytes)
    : m_store(store), m_headerBytes(headerBytes)
{
}

bool GetAnswerBuilder::add(std::span<const uint8_t> id)
{
    // A device without a definition table answers no parameter, and an empty id names no
    // parameter.
    if (!m_store.hasTable() || id.empty())
        return false;
    if (ParameterTable::isTableId(id)) {
        const std::vector<size_t> rows = m_store.table().tableRows(id);
        if (rows.empty())
            return false;
        addTable(id, rows);
        return true;
    }
    const auto row = m_store.table().find(id);
    if (!row)
        return false;
    m_records.push_back(tableRecord(id, {*row}));
    return true;
}

std::vector<uint8_t> GetAnswerBuilder::tableRecord(std::span<const uint8_t> id, const std::vector<size_t>& rows) const
{
    // The length is the sum of each row's definition size, while the value bytes come from the
    // store row by row.
    size_t valueLength = 0;
    for (const size_t row : rows)
        valueLength += m_store.table().rows()[row].size;
    std::vector<uint8_t> record = recordHead(id, valueLength, m_store.highByteFirst());
    for (const size_t row : rows) {
        const auto value = m_store.value(row);
        record.insert(record.end(), value.begin(), value.end());
    }
    return record;
}

void GetAnswerBuilder::addTable(std::span<const uint8_t> id, const std::vector<size_t>& rows)
{
    std::vector<uint8_t> record = tableRecord(id, rows);
    // This is the room one record has in a datagram, 7 bytes less when each datagram opens with
    // the unknown record. With 12 header bytes the room is 1388, or 1381 with the unknown record.
    const size_t room = kMaxDatagram - m_headerBytes - (m_unknownRecord ? unknownParameterRecord(false).size() : 0);
    // A single row cannot be split any further, so it stays whole even when it is too big.
    if (record.size() <= room || rows.size() == 1) {
        m_records.push_back(std::move(record));
        return;
    }
    // One level down: group the rows by their next component, in definition order.
    const size_t level = id.size() - 1;
    std::vector<std::pair<std::vector<uint8_t>, std::vector<size_t>>> parts;
    for (const size_t row : rows) {
        const std::vector<uint8_t>& rowId = m_store.table().rows()[row].id;
        // level is the index of the table id's final 0. A row's first level+1 components name its
        // part, and a row that goes deeper gets a 0 appended to name its sub-table. For table 5.0,
        // row 5.1.3 falls in part 5.1.0, and row 5.2 is a part on its own.
        std::vector<uint8_t> partId(rowId.begin(), rowId.begin() + static_cast<std::ptrdiff_t>(level + 1));
        const bool deeper = rowId.size() > level + 1;
        if (deeper)
            partId.push_back(0);
        // Only neighbouring rows of the same sub-table share a part; each single row starts a part
        // of its own.
        if (parts.empty() || parts.back().first != partId || !deeper)
            parts.push_back({partId, {}});
        parts.back().second.push_back(row);
    }
    for (const auto& [partId, partRows] : parts) {
        // Sub-tables recurse and may split again; a single row becomes its own record.
        if (m_store.table().rows()[partRows.front()].id.size() > level + 1)
            addTable(partId, partRows);
        else
            m_records.push_back(tableRecord(partId, partRows));
    }
}

std::vector<std::vector<uint8_t>> GetAnswerBuilder::datagrams() const
{
    const std::vector<uint8_t> unknown = unknownParameterRecord(m_store.highByteFirst());
    std::vector<std::vector<uint8_t>> datagrams;
    // start opens the next datagram, which already holds the unknown record when one was asked
    // for.
    auto start = [&] {
        datagrams.emplace_back();
        if (m_unknownRecord)
            datagrams.back() = unknown;
    };
    start();
    for (const std::vector<uint8_t>& record : m_records) {
        // A datagram that holds only its opening record takes the next record even if it
        // overflows, so an oversized record is never dropped and never leaves an empty datagram
        // behind. Otherwise, 12 header bytes, 1300 record bytes and a 120-byte record make 1432,
        // which is over 1400, so the record starts a new datagram.
        const bool onlyUnknown = datagrams.back().size() == (m_unknownRecord ? unknown.size() : 0);
        if (!onlyUnknown && m_headerBytes + datagrams.back().size() + record.size() > kMaxDatagram)
            start();
        datagrams.back().insert(datagrams.back().end(), record.begin(), record.end());
    }
    return datagrams;
}

}  // namespace quenda::devsim
