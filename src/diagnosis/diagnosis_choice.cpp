/*
 * Converts between a port's DiagnosisChoice and the text of the diagnosis settings file, and
 * between data bytes and their hexadecimal and loopback forms. The file text is first cut into
 * Line records that keep each line's byte offsets. A port's section can then be found by its exact
 * header line and spliced out of the original text, leaving the other sections untouched.
 * choiceForPort reads the two lines after the header. withChoiceForPort builds a fresh section
 * with sectionText and either replaces the old one or appends it.
 */
#include "diagnosis/diagnosis_choice.h"

#include <algorithm>

#include "common/hex_digit.h"
#include "common/mac_text.h"

namespace quenda {

namespace {

constexpr size_t kLoopbackLimit = 1024;
constexpr std::string_view kLineEnd = "\r\n";

// One line and where the next begins; the line without its CR LF (or LF).
struct Line {
    // begin is the offset of the line's first byte and next the offset just after its LF, or the
    // text's end when the line has no LF.
    size_t begin = 0;
    size_t next = 0;
    std::string_view text;
};

std::vector<Line> splitLines(std::string_view text)
{
    std::vector<Line> lines;
    size_t at = 0;
    // A last line without LF still counts, a text ending in LF gives no empty last line, and an
    // empty text gives no lines; "a\r\nb" gives {0,3,"a"} and {3,4,"b"}.
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        std::string_view line = text.substr(at, stop - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back({at, next, line});
        at = next;
    }
    return lines;
}

std::string header(int port)
{
    return "[" + std::to_string(port) + "]";
}

std::optional<size_t> findHeader(const std::vector<Line>& lines, int port)
{
    const std::string wanted = header(port);
    // The header must equal the whole line, so "[1]" never matches "[10]" or " [1]"; the first
    // match wins.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text == wanted)
            return i;
    return std::nullopt;
}

const char* equipmentName(Equipment equipment)
{
    switch (equipment) {
    case Equipment::Device: return "Device";
    case Equipment::LoopBack: return "LoopBack";
    case Equipment::None: break;
    }
    return "None";
}

std::string sectionText(int port, const DiagnosisChoice& choice)
{
    std::string data;
    if (choice.equipment == Equipment::Device) {
        data = hexBoxText(choice.data);
        // The blanks that hexBoxText puts after each byte are removed so the line holds only digit
        // pairs, the form choiceForPort reads back; for LoopBack and None the data line stays
        // empty.
        data.erase(std::remove(data.begin(), data.end(), ' '), data.end());
    }
    return header(port) + std::string(kLineEnd) + equipmentName(choice.equipment) + std::string(kLineEnd) + data +
           std::string(kLineEnd);
}

}  // namespace

std::string hexBoxText(const std::vector<uint8_t>& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (const uint8_t byte : bytes) {
        // The high nibble picks the first digit: 0x4A gives '4' then 'A'.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
        text += ' ';
    }
    return text;
}

std::optional<std::vector<uint8_t>> bytesFromHex(std::string_view text)
{
    std::vector<uint8_t> bytes;
    int high = -1;
    for (const char c : text) {
        // Blanks are skipped only between pairs; a blank after a single digit goes to
        // hexDigitValue like any other character.
        if (c == ' ' && high < 0)
            continue;
        const int value = hexDigitValue(c);
        if (value < 0)
            return std::nullopt;
        if (high < 0) {
            high = value;
        } else {
            bytes.push_back(static_cast<uint8_t>(high * 16 + value));
            high = -1;
        }
    }
    // A trailing unpaired digit, as in "41 4", makes the whole text fail rather than being
    // dropped.
    if (high >= 0)
        return std::nullopt;
    return bytes;
}

std::string diagnosisFileName(std::string_view macText)
{
    return "diagnosis_" + macForFileName(macText) + ".txt";
}

DiagnosisChoice choiceForPort(std::string_view fileText, int port)
{
    const std::vector<Line> lines = splitLines(fileText);
    const auto at = findHeader(lines, port);
    // No header, or a header on the last line, gives the default choice: None with no data.
    if (!at || *at + 1 >= lines.size())
        return {};
    const std::string_view name = lines[*at + 1].text;
    if (name == "LoopBack")
        return {Equipment::LoopBack, {}};
    if (name != "Device")
        return {};
    DiagnosisChoice choice{Equipment::Device, {}};
    if (*at + 2 < lines.size()) {
        const std::string_view digits = lines[*at + 2].text;
        // Pairs are read up to the first pair holding a non-digit, and an odd last digit is
        // ignored, so "41424" gives 0x41 0x42.
        for (size_t i = 0; i + 1 < digits.size(); i += 2) {
            const int high = hexDigitValue(digits[i]);
            const int low = hexDigitValue(digits[i + 1]);
            if (high < 0 || low < 0)
                break;
            choice.data.push_back(static_cast<uint8_t>(high * 16 + low));
        }
    }
    return choice;
}

std::string withChoiceForPort(std::string_view fileText, int port, const DiagnosisChoice& choice)
{
    const std::vector<Line> lines = splitLines(fileText);
    const std::string section = sectionText(port, choice);
    const auto at = findHeader(lines, port);
    if (!at) {
        std::string text(fileText);
        // A last line without LF gets CR LF first so the new header starts on its own line; an
        // empty text gets nothing added.
        if (!text.empty() && text.back() != '\n')
            text += kLineEnd;
        return text + section;
    }
    // The old section is the header and at most two following lines; min keeps this inside the
    // text, so a header on the last line replaces only itself.
    const size_t last = std::min(*at + 2, lines.size() - 1);
    // Text before the header and after the last replaced line's ending is kept byte for byte.
    return std::string(fileText.substr(0, lines[*at].begin)) + section + std::string(fileText.substr(lines[last].next));
}

std::vector<uint8_t> loopbackDataFrom(std::string_view fileContent)
{
    const std::string_view head = fileContent.substr(0, kLoopbackLimit);
    // Without a zero byte find gives npos, and substr then keeps all of head.
    const std::string_view text = head.substr(0, head.find('\0'));
    return {text.begin(), text.end()};
}

}  // namespace quenda
