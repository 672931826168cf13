// Probe responses arrive from anyone on the network segment.
#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/probe_response.h"

// Parses each input as a probe response. When parsing succeeds, it joins the list name with the
// MAC, product ID, firmware and protocol version texts into one row, and traps if that row comes
// out empty.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto result = quenda::parseProbeResponse(std::span<const uint8_t>(data, size));
    if (result.status == quenda::ProbeParseStatus::Ok) {
        const auto& answer = result.answer;
        const std::string row = quenda::probeListName(answer.name) + answer.macText() + answer.productIdText() +
                                answer.firmwareText() + answer.protocolVersionText();
        if (row.empty())
            __builtin_trap();
    }
    return 0;
}
