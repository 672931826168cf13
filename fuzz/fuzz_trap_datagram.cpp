// Trap datagrams arrive from anyone who can reach the trap port: the whole path from the
// datagram's bytes to the record text the logs receive.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>

#include "traps/trap_datagram.h"
#include "traps/trap_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto trap = quenda::readTrapDatagram(std::span<const uint8_t>(data, size), "127.0.0.1");
    if (!trap)
        return 0;
    std::tm local{};
    const quenda::TrapDecoding decoding = quenda::decodeTrap(trap->message, local);
    if (!decoding.record)
        return 0;
    for (const std::string& line : decoding.record->lines)
        if (line.size() > quenda::kMaxLineLength)
            __builtin_trap();
    if (decoding.record->text.rfind(" \r\n[ Trap-V", 0) != 0)
        __builtin_trap();
    return 0;
}
