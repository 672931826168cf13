/*
 * Decodes each trap with the local time of its second and appends its record to every log file of
 * its sender. The sender's file list is worked out from the UTC day and cached, and the cache is
 * dropped when that day changes.
 */
#include "traps/trap_processor.h"

#include "traps/trap_log_layout.h"

namespace quenda {

TrapProcessor::TrapProcessor(TrapLogWriter& writer, SenderLookup lookUpSender)
    : m_writer(writer), m_lookUpSender(std::move(lookUpSender))
{
}

TrapDecoding TrapProcessor::handle(const TrapMessage& message, std::time_t now)
{
    // Traps of the same second reuse the converted times.
    if (now != m_time) {
        std::tm utc{};
        localtime_r(&now, &m_local);
        gmtime_r(&now, &utc);
        m_time = now;
        // A new UTC day closes the previous day's files and empties the cache. m_utc is only
        // updated here, so file names keep the day's first reading.
        if (std::string day = dailyLogFileName(utc); day != m_day) {
            m_writer.closeAll();
            m_day = std::move(day);
            m_filesBySender.clear();
            m_utc = utc;
        }
    }
    TrapDecoding decoding = decodeTrap(message, m_local);
    if (!decoding.record)
        return decoding;
    const std::optional<std::string> sender = m_lookUpSender ? m_lookUpSender(message.sourceAddress) : std::nullopt;
    // Senders the lookup does not know share the "" entry.
    const std::string& key = sender ? *sender : std::string();
    auto files = m_filesBySender.find(key);
    if (files == m_filesBySender.end())
        files = m_filesBySender.emplace(key, trapLogFiles(sender, m_utc)).first;
    // append()'s result is ignored here because failures reach the writer's report callback.
    for (const std::string& file : files->second)
        m_writer.append(file, decoding.record->text);
    return decoding;
}

}  // namespace quenda
