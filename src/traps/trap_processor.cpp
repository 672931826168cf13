#include "traps/trap_processor.h"

#include "traps/trap_log_layout.h"

namespace quenda {

TrapProcessor::TrapProcessor(TrapLogWriter& writer, SenderLookup lookUpSender)
    : m_writer(writer), m_lookUpSender(std::move(lookUpSender))
{
}

TrapDecoding TrapProcessor::handle(const TrapMessage& message, std::time_t now)
{
    std::tm local{};
    std::tm utc{};
    localtime_r(&now, &local);
    gmtime_r(&now, &utc);
    TrapDecoding decoding = decodeTrap(message, local);
    if (!decoding.record)
        return decoding;
    const std::string day = dailyLogFileName(utc);
    if (day != m_day) {
        m_writer.closeAll();
        m_day = day;
    }
    const std::optional<std::string> sender = m_lookUpSender ? m_lookUpSender(message.sourceAddress) : std::nullopt;
    for (const std::string& file : trapLogFiles(sender, utc))
        m_writer.append(file, decoding.record->text);
    return decoding;
}

}  // namespace quenda
