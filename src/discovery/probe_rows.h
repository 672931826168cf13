#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/device_row.h"
#include "discovery/device_row_sink.h"
#include "protocol/probe_response.h"

namespace quenda {

// The Probe list's row for an answer: columns 0 to 7 as the device table has them (name with
// white space turned into "_" and "anonymous device" for an empty name, the sender's address,
// MAC, "%02d" product id, "%d.%d" firmware, protocol version, port count by product id,
// "probe", or the search type given); column 8 stays empty.
DeviceRow probeListRow(const ProbeAnswer& answer, const std::string& senderAddress,
                       std::string_view searchType = kSearchProbe);

// The rows of a probe or sweep: one row per MAC, the first answer's, found through a hash of
// the MACs listed so that a flood of answers costs linear time. A device's own answer is
// listed even with a bad checksum, but the rows such answers add to one probe are capped
// (anyone on the segment can send them); the answers left out are counted.
class ProbeListing final {
public:
    static constexpr size_t kMaxBadChecksumRows = 16;

    enum class Outcome { Appended, Duplicate, LeftOut };
    Outcome add(DeviceRow row, bool checksumMatches);
    void clear();

    const std::vector<DeviceRow>& rows() const { return m_rows; }
    size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    // Answers with a bad checksum of new MACs left out since the last clear.
    size_t badChecksumLeftOut() const { return m_badChecksumLeftOut; }

private:
    std::vector<DeviceRow> m_rows;
    std::unordered_set<std::string> m_macs;
    size_t m_badChecksumRows = 0;
    size_t m_badChecksumLeftOut = 0;
};

// Adds probed rows to the device table: a new MAC is appended with "STATUS_EMPTY_ID"; a known
// MAC takes the new name and address only, and the interface when the row names one. Rows the full table cannot take are counted apart.
struct AddOutcome {
    int added = 0;
    int refused = 0;  // the table was full
};
AddOutcome addProbedRows(DeviceRowSink& table, std::span<const DeviceRow> rows);

// "%d device added successfully : " / "%d devices added successfully : "
std::string devicesAddedText(int count);
// "%d device probed successfully : " / "%d devices probed successfully : "
std::string devicesProbedText(int count);

// The five read-only fields of Quick Connect, as reported (the name keeps its blanks).
struct QuickConnectFields {
    std::string name;
    std::string mac;
    std::string productId;
    std::string version;
    std::string protocolVersion;

    bool anyEmpty() const;
    void clear() { *this = {}; }
};
QuickConnectFields quickConnectFields(const ProbeAnswer& answer);

enum class QuickAddResult {
    Nothing,        // failed probe or an empty field
    Added,          // a new row
    AddressUpdated, // the known device moved to the probed address
    AlreadyExists,  // known device at the same address
    TableFull,
};
// The device-table row of what Quick Connect shows: the name as reported (blanks kept; only
// the device list file writes them as "_"), the probed address, search type "Quick", port
// count and status empty.
DeviceRow quickConnectRow(const QuickConnectFields& fields, const std::string& address);

// Adds the device Quick Connect shows as quickConnectRow with "STATUS_EMPTY_ID". A known MAC
// takes the new name; it counts as added when its address changed.
QuickAddResult addQuickConnectDevice(DeviceRowSink& table, const QuickConnectFields& fields,
                                     const std::string& address);

// Four octets as the address field holds them, written without leading zeros.
std::string ipv4Text(const std::array<uint8_t, 4>& octets);
// Dotted decimal text (1 to 3 digits per octet, leading zeros allowed); nullopt otherwise.
std::optional<std::array<uint8_t, 4>> ipv4Octets(std::string_view text);

}  // namespace quenda
