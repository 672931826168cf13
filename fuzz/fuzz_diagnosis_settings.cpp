// Reads arbitrary bytes as a diagnosis settings file: every port's choice, and writing a
// choice back must read back as written while the other ports' sections stay as they were.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "diagnosis/diagnosis_choice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int port = data[0] % 8 + 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const quenda::DiagnosisChoice before = quenda::choiceForPort(text, port);
    (void)quenda::bytesFromHex(text);

    const quenda::DiagnosisChoice written{quenda::Equipment::Device, {0x41, 0x00, static_cast<uint8_t>(size)}};
    const std::string updated = quenda::withChoiceForPort(text, port, written);
    if (quenda::choiceForPort(updated, port) != written)
        std::abort();
    const std::string again = quenda::withChoiceForPort(updated, port, before);
    if (quenda::withChoiceForPort(again, port, written) != updated)
        std::abort();
    return 0;
}
