#pragma once

#include <ctime>
#include <functional>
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
    std::string m_day;
};

}  // namespace quenda
