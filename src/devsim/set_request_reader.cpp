/*
 * Splits a set request into records, each a count byte, that many id bytes, two length bytes and a
 * value, and matches each id to a row of the table. readSetRecords first works backwards from the
 * end to find, for each position, a value byte count from setValueByteChoices after which the rest
 * still reads to the end. It then walks forward along those choices. When position 0 has no such
 * choice, it hands the data to readByValueLengths, which trusts each record's written length and
 * reports unknown ids and overruns.
 */
#include "devsim/set_request_reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "devsim/device_values.h"
#include "devsim/device_wire.h"

namespace quenda::devsim {

namespace {

struct RecordHead {
    std::span<const uint8_t> id;
    size_t valueLength = 0;
    size_t valueStart = 0;
};

// Gives nothing when at is past the end, when the count byte is zero, or when fewer than 3 + count
// bytes remain. For example, count 2 at position 0 gives the id at bytes 1 and 2, the length from
// bytes 3 and 4, and valueStart 5.
std::optional<RecordHead> readHead(std::span<const uint8_t> data, size_t at, bool highByteFirst)
{
    if (at >= data.size())
        return std::nullopt;
    const size_t count = data[at];
    // data.size() - at cannot wrap, because at < data.size() was checked above.
    if (count == 0 || data.size() - at < 3 + count)
        return std::nullopt;
    RecordHead head;
    head.id = data.subspan(at + 1, count);
    head.valueLength = get16(data.data() + at + 1 + count, highByteFirst);
    head.valueStart = at + 3 + count;
    return head;
}

SetReading readByValueLengths(const ParameterTable& table, std::span<const uint8_t> data, bool highByteFirst)
{
    SetReading reading;
    size_t at = 0;
    while (at < data.size()) {
        const auto head = readHead(data, at, highByteFirst);
        // A record with an unknown id does not stop the reading; its written length still moves
        // past it.
        if (!head || data.size() - head->valueStart < head->valueLength) {
            reading.problems.push_back("a set record runs past the end of the request at byte " + std::to_string(at));
            break;
        }
        const auto value = data.subspan(head->valueStart, head->valueLength);
        if (const auto row = table.find(head->id))
            reading.records.push_back({*row, std::vector<uint8_t>(value.begin(), value.end())});
        else
            reading.problems.push_back("set of the unknown parameter " + ParameterTable::idText(head->id));
        at = head->valueStart + head->valueLength;
    }
    return reading;
}

}  // namespace

SetReading readSetRecords(const ParameterTable& table, std::span<const uint8_t> data, bool highByteFirst)
{
    // From the end backwards: whether the data from each position on reads as whole records,
    // and how many value bytes the record at that position takes then.
    constexpr size_t kNone = SIZE_MAX;
    // taken[i] holds the value bytes chosen for the record at i, or kNone when no reading from i
    // reaches the end exactly. The end itself counts as reached, with 0.
    std::vector<size_t> taken(data.size() + 1, kNone);
    taken[data.size()] = 0;
    // Runs from the last byte down to 0. Each candidate next is at least valueStart, which is
    // above at, so taken[next] is already settled. Positions that do not start a known record stay
    // kNone.
    for (size_t at = data.size(); at-- > 0;) {
        const auto head = readHead(data, at, highByteFirst);
        const auto row = head ? table.find(head->id) : std::nullopt;
        if (!row)
            continue;
        // The first choice that lands on an already-marked position wins, so the order of
        // setValueByteChoices decides between several workable readings.
        for (const size_t bytes : setValueByteChoices(table.rows()[*row].definition, head->valueLength)) {
            const size_t next = head->valueStart + bytes;
            if (next <= data.size() && taken[next] != kNone) {
                taken[at] = bytes;
                break;
            }
        }
    }
    if (taken[0] == kNone)
        return readByValueLengths(table, data, highByteFirst);

    SetReading reading;
    size_t at = 0;
    while (at < data.size()) {
        const auto head = readHead(data, at, highByteFirst);
        // taken[0] is marked, and each step below moves to a marked position, so readHead and find
        // succeed at every position visited here.
        const size_t row = *table.find(head->id);
        if (taken[at] == 0 && head->valueLength > 0) {
            at = head->valueStart;  // the console wrote no value for this row: it stays as it is
            continue;
        }
        // Stores at most the chosen bytes, the written length and the row's size. For example, a
        // choice of 4 with a written length of 6 and a row size of 2 stores 2 bytes but still
        // advances at by 4.
        const size_t stored = std::min(taken[at], std::min(head->valueLength, table.rows()[row].size));
        const auto value = data.subspan(head->valueStart, stored);
        reading.records.push_back({row, std::vector<uint8_t>(value.begin(), value.end())});
        at = head->valueStart + taken[at];
    }
    return reading;
}

}  // namespace quenda::devsim
