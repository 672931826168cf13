// A trap record's text holds values from the network. Its history event must stay bounded and
// its details valid JSON text (every control character escaped), and the burst counter must
// account for every trap it is shown, whatever the senders and times.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "history/trap_burst_counter.h"
#include "history/trap_history.h"

using quenda::fuzz::check;

namespace {

void checkEvent(const quenda::HistoryEvent& event)
{
    check(event.summary.size() <= quenda::kTrapSummaryLength);
    check(!event.details.empty() && event.details.front() == '{' && event.details.back() == '}');
    for (const char c : event.details)
        check(static_cast<unsigned char>(c) >= 0x20);
}

// Traps from the input's bytes: each takes a sender (one of 8) and a step forward in time.
void countBursts(std::string_view bytes)
{
    quenda::TrapBurstCounter counter({2, 5, 4});
    std::int64_t timeMs = 1'797'000'000'000;
    std::int64_t own = 0;
    std::int64_t counted = 0;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        timeMs += (value >> 3) * 37;
        own += counter.admit("127.0.0." + std::to_string(value & 7), timeMs) ? 1 : 0;
        if (value == 0xff)
            for (const quenda::TrapBurst& burst : counter.takeEnded(timeMs))
                counted += burst.count;
    }
    for (const quenda::TrapBurst& burst : counter.takeAll()) {
        check(burst.count > 0 && burst.firstMs <= burst.lastMs);
        checkEvent(quenda::trapBurstEvent(burst, std::nullopt));
        counted += burst.count;
    }
    check(own + counted == static_cast<std::int64_t>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quenda;
    const std::string text(reinterpret_cast<const char*>(data), size);
    HistoryEvent event = trapTextEvent(std::string("00:90:e8:00:00:01"), text, 1'797'170'527'120);
    formatTrapEvent(event);
    checkEvent(event);
    countBursts(text);
    return 0;
}
