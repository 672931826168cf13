/*
 * Builds device rows from probe answers and merges them into the device table. ProbeListing
 * gathers one probe's rows keyed by MAC. addProbedRows() and addQuickConnectDevice() write rows
 * into a DeviceRowSink, updating a known MAC in place rather than adding it twice, and the text
 * helpers give the status lines. ipv4Text() and ipv4Octets() convert between four octets and
 * dotted decimal text.
 */
#include "discovery/probe_rows.h"

#include <charconv>

namespace quenda {

namespace {

std::string plural(int count, const char* what)
{
    // plural(2, "added") gives "2 devices added successfully : "; only exactly 1 is singular, so 0
    // reads "0 devices".
    return std::to_string(count) + (count == 1 ? " device " : " devices ") + what + " successfully : ";
}

}  // namespace

DeviceRow probeListRow(const ProbeAnswer& answer, const std::string& senderAddress, std::string_view searchType)
{
    DeviceRow row;
    row.setField(ColName, probeListName(answer.name));
    row.setField(ColIp, senderAddress);
    row.setField(ColMac, answer.macText());
    row.setField(ColProductId, answer.productIdText());
    row.setField(ColFirmware, answer.firmwareText());
    row.setField(ColProtocol, answer.protocolVersionText());
    // The port count is looked up from the product id text, not read from the answer.
    row.setField(ColPortCount, portCountForProductId(answer.productIdText()));
    row.setField(ColSearchType, std::string(searchType));
    return row;
}

ProbeListing::Outcome ProbeListing::add(DeviceRow row, bool checksumMatches)
{
    // The MAC check comes first, so a repeat answer from a listed device is neither appended nor
    // counted as left out, whatever its checksum.
    if (m_macs.contains(row.field(ColMac)))
        return Outcome::Duplicate;
    if (!checksumMatches) {
        // With the cap at 16, the 17th new MAC with a bad checksum is left out and counted; good
        // answers are never capped.
        if (m_badChecksumRows >= kMaxBadChecksumRows) {
            ++m_badChecksumLeftOut;
            return Outcome::LeftOut;
        }
        ++m_badChecksumRows;
    }
    m_macs.insert(row.field(ColMac));
    m_rows.push_back(std::move(row));
    return Outcome::Appended;
}

void ProbeListing::clear()
{
    m_rows.clear();
    m_macs.clear();
    m_badChecksumRows = 0;
    m_badChecksumLeftOut = 0;
}

AddOutcome addProbedRows(DeviceRowSink& table, std::span<const DeviceRow> rows)
{
    AddOutcome outcome;
    for (const DeviceRow& row : rows) {
        const int known = table.findByMac(row.field(ColMac));
        if (known < 0) {
            // A new device is copied and given the empty status; a refused append is counted
            // apart, not as added.
            DeviceRow added = row;
            added.setField(ColStatus, std::string(kStatusEmptyId));
            if (table.appendRow(std::move(added)) < 0) {
                ++outcome.refused;
                continue;
            }
        } else {
            // Fields are written only when they differ, so an unchanged device leaves the table
            // untouched.
            if (table.field(known, ColName) != row.field(ColName))
                table.setField(known, ColName, row.field(ColName));
            if (table.field(known, ColIp) != row.field(ColIp))
                table.setField(known, ColIp, row.field(ColIp));
            // The search type stays, so the interface it was found through stays unless
            // this answer came through a known one.
            if (!row.interfaceName().empty())
                table.setInterfaceName(known, row.interfaceName());
        }
        // Both a new row and an update of a known MAC count as added.
        ++outcome.added;
    }
    return outcome;
}

std::string devicesAddedText(int count)
{
    return plural(count, "added");
}

std::string devicesProbedText(int count)
{
    return plural(count, "probed");
}

bool QuickConnectFields::anyEmpty() const
{
    return name.empty() || mac.empty() || productId.empty() || version.empty() || protocolVersion.empty();
}

QuickConnectFields quickConnectFields(const ProbeAnswer& answer)
{
    return {answer.name, answer.macText(), answer.productIdText(), answer.firmwareText(),
            answer.protocolVersionText()};
}

DeviceRow quickConnectRow(const QuickConnectFields& fields, const std::string& address)
{
    DeviceRow row;
    row.setField(ColName, fields.name);
    row.setField(ColIp, address);
    row.setField(ColMac, fields.mac);
    row.setField(ColProductId, fields.productId);
    row.setField(ColFirmware, fields.version);
    row.setField(ColProtocol, fields.protocolVersion);
    row.setField(ColSearchType, std::string(kSearchQuick));
    return row;
}

QuickAddResult addQuickConnectDevice(DeviceRowSink& table, const QuickConnectFields& fields,
                                     const std::string& address)
{
    // Quick Connect needs all five fields; one empty field adds nothing to the table.
    if (fields.anyEmpty())
        return QuickAddResult::Nothing;
    const int known = table.findByMac(fields.mac);
    if (known < 0) {
        DeviceRow row = quickConnectRow(fields, address);
        row.setField(ColStatus, std::string(kStatusEmptyId));
        return table.appendRow(std::move(row)) < 0 ? QuickAddResult::TableFull : QuickAddResult::Added;
    }
    if (table.field(known, ColName) != fields.name)
        table.setField(known, ColName, fields.name);
    // The name is updated even when the address matches; the result is then AlreadyExists.
    if (table.field(known, ColIp) == address)
        return QuickAddResult::AlreadyExists;
    table.setField(known, ColIp, address);
    return QuickAddResult::AddressUpdated;
}

std::string ipv4Text(const std::array<uint8_t, 4>& octets)
{
    return std::to_string(octets[0]) + "." + std::to_string(octets[1]) + "." + std::to_string(octets[2]) + "." +
           std::to_string(octets[3]);
}

std::optional<std::array<uint8_t, 4>> ipv4Octets(std::string_view text)
{
    std::array<uint8_t, 4> octets{};
    for (size_t i = 0; i < 4; ++i) {
        const size_t dot = i < 3 ? text.find('.') : text.size();
        // dot is the octet's length: 0 is an empty octet, over 3 rejects "0001", npos means fewer
        // than three dots.
        if (dot == std::string_view::npos || dot == 0 || dot > 3)
            return std::nullopt;
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + dot, value);
        // from_chars takes leading zeros, so "010" reads 10; "256" fails the range check.
        if (error != std::errc{} || end != text.data() + dot || value > 255)
            return std::nullopt;
        octets[i] = static_cast<uint8_t>(value);
        // Skips the octet and its dot; for the last octet only its digits, leaving the view empty.
        text.remove_prefix(i < 3 ? dot + 1 : dot);
    }
    return octets;
}

}  // namespace quenda
