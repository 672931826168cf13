#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenda {

// What is attached to the serial port under test, in the order of the equipment list.
enum class Equipment { Device = 0, LoopBack = 1, None = 2 };

// The equipment chosen for a port and, for Device, the bytes to send to it.
struct DiagnosisChoice {
    Equipment equipment = Equipment::None;
    std::vector<uint8_t> data;

    bool operator==(const DiagnosisChoice&) const = default;
};

// The hexadecimal box form: two upper-case digits and one blank per byte ("41 42 43 ").
std::string hexBoxText(const std::vector<uint8_t>& bytes);
// Pairs of hexadecimal digits in either case, blanks between them ignored; nullopt for any
// other character or an odd digit.
std::optional<std::vector<uint8_t>> bytesFromHex(std::string_view text);

// The diagnosis settings file's name for a device: "diagnosis_" + MAC with "-" for ":" + ".txt".
std::string diagnosisFileName(std::string_view macText);

// The diagnosis settings file holds one section of three lines per port, each line ending
// with CR LF: "[PORT]", the equipment name, and for Device the bytes as hexadecimal digits
// without blanks (an empty line otherwise). choiceForPort reads the port's section: a
// missing section, an unknown equipment name or a file that cannot be read give None;
// Device data keeps the valid leading pairs of digits.
DiagnosisChoice choiceForPort(std::string_view fileText, int port);
// The file text with the port's section replaced (the header and the two lines after it),
// or appended when the file has none.
std::string withChoiceForPort(std::string_view fileText, int port, const DiagnosisChoice& choice);

// The loopback data file's content as the data to send: its first 1024 bytes, up to the
// first zero byte.
std::vector<uint8_t> loopbackDataFrom(std::string_view fileContent);

}  // namespace quenda
