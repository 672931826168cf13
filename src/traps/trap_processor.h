#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <vector>
#include <optional>
#include <string>

#include "traps/trap_log_writer.h"
#include "traps/trap_record.h"

namespace quenda {

// Decodes one trap and appends its record to the daily log files of its sender: the local
// time goes into the record, the UTC date names the files.
class TrapProcessor final {
public:
    // The MAC address text of the device-table row with that IP address, if any.
    using SenderLookup = std::function<std::optional<std::string>(const std::string& ipAddress)>;

    TrapProcessor(TrapLogWriter& writer, SenderLookup lookUpSender);

    TrapDecoding handle(const TrapMessage& message, std::time_t now);

private:
    TrapLogWriter& m_writer;
    SenderLookup m_lookUpSender;
    // The clock's reading of the last trap, as local time and UTC day (traps of one burst
    // share it), and the log files of each sender's MAC text ("" for unknown) on that day.
    std::time_t m_time = -1;
    std::tm m_local{};
    std::string m_day;
    std::tm m_utc{};
    std::map<std::string, std::vector<std::string>, std::less<>> m_filesBySender;
};

}  // namespace quenda
