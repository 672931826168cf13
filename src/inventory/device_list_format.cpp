/*
 * Turns the text of the device list file into rows and back. parseDeviceList cuts the text into
 * lines and each line into white-space tokens. It gathers tokens across lines in a PendingRow
 * until exactly eight end at a line end, which rowFromTokens turns into a row. Lines that
 * overshoot or never complete a row become RejectedLines, which rejectedLinesText and
 * rejectedLinesMessage turn into file text and a message. formatDeviceList writes rows back one
 * token per field and appends the text left unread after the row limit.
 */
#include "inventory/device_list_format.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "common/token_reader.h"

namespace quenda {

namespace {

struct FileField {
    int column;
    // rowFromTokens cuts each token to this many characters with substr.
    size_t maxLength;
};

// The eight fields of a line in file order, with the longest text kept for each.
constexpr std::array<FileField, 8> kFileFields{{
    {ColName, 99},
    {ColIp, 19},
    {ColMac, 19},
    {ColProductId, 14},
    {ColFirmware, 14},
    {ColProtocol, 14},
    {ColSearchType, 9},
    {ColStatus, 19},
}};

bool isBlankOnly(std::string_view text)
{
    for (char c : text)
        if (!isTokenSpace(c))
            return false;
    return true;
}

}  // namespace

namespace {

// Runs of white space give no empty tokens, so "a  b " gives "a" and "b".
std::vector<std::string_view> lineTokens(std::string_view line)
{
    std::vector<std::string_view> tokens;
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && isTokenSpace(line[pos]))
            ++pos;
        const size_t start = pos;
        while (pos < line.size() && !isTokenSpace(line[pos]))
            ++pos;
        if (pos > start)
            tokens.push_back(line.substr(start, pos - start));
    }
    return tokens;
}

// Expects at least eight tokens; the caller passes exactly eight. The port count is derived from
// the product id after that id was cut to its 14 characters.
DeviceRow rowFromTokens(const std::vector<std::string_view>& tokens)
{
    DeviceRow row;
    for (size_t i = 0; i < kFileFields.size(); ++i)
        row.setField(kFileFields[i].column, noneToEmpty(tokens[i].substr(0, kFileFields[i].maxLength)));
    row.setField(ColPortCount, portCountForProductId(row.field(ColProductId)));
    return row;
}

// Collects the lines of a row that is still short of eight fields.
class PendingRow final {
public:
    bool empty() const { return m_lines.empty(); }
    size_t fieldCount() const { return m_tokens.size(); }

    // Blank lines are added too, with no tokens, so a rejected row keeps them in place.
    void add(int number, std::string_view line, const std::vector<std::string_view>& tokens)
    {
        m_lines.push_back({number, std::string(line)});
        m_tokens.insert(m_tokens.end(), tokens.begin(), tokens.end());
    }
    const std::vector<std::string_view>& tokens() const { return m_tokens; }

    void rejectInto(std::vector<RejectedLine>& rejected)
    {
        rejected.insert(rejected.end(), m_lines.begin(), m_lines.end());
        clear();
    }
    void clear()
    {
        m_lines.clear();
        m_tokens.clear();
    }

private:
    std::vector<RejectedLine> m_lines;
    std::vector<std::string_view> m_tokens;
};

}  // namespace

DeviceListContents parseDeviceList(std::string_view text)
{
    DeviceListContents contents;
    PendingRow pending;
    size_t lineStart = 0;
    int number = 0;
    while (lineStart < text.size()) {
        // The limit is checked only between rows, so a row being gathered is finished first; the
        // rest of the text is then kept verbatim.
        if (contents.rows.size() >= static_cast<size_t>(kMaxDevices) && pending.empty()) {
            contents.unreadText = std::string(text.substr(lineStart));
            break;
        }
        // find gives npos on a last line with no line feed; min clamps it, and lineStart passes
        // the end, which ends the loop.
        const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        ++number;
        const std::vector<std::string_view> tokens = lineTokens(line);
        // Blank lines before any row are dropped; inside a pending row they join it.
        if (tokens.empty()) {
            if (!pending.empty())
                pending.add(number, line, tokens);
            continue;
        }
        // With 5 fields pending and a 4-token line, 9 exceeds 8: the pending lines are rejected
        // and the 4-token line starts a new row.
        if (pending.fieldCount() + tokens.size() > kFileFields.size())
            pending.rejectInto(contents.rejected);
        pending.add(number, line, tokens);
        // After the rejection above, only a single line of more than eight tokens reaches this
        // branch.
        if (pending.fieldCount() > kFileFields.size()) {
            pending.rejectInto(contents.rejected);
        } else if (pending.fieldCount() == kFileFields.size()) {
            contents.rows.push_back(rowFromTokens(pending.tokens()));
            pending.clear();
        }
    }
    // Text that ends inside a short row rejects that row's lines.
    pending.rejectInto(contents.rejected);
    return contents;
}

std::string rejectedLinesText(const std::vector<RejectedLine>& rejected)
{
    std::string text;
    for (const RejectedLine& line : rejected)
        text += line.text + '\n';
    return text;
}

std::string rejectedLinesMessage(const std::vector<RejectedLine>& rejected, std::string_view rejectedFileName)
{
    std::string numbers;
    int named = 0;
    for (const RejectedLine& line : rejected) {
        if (isBlankOnly(line.text))
            continue;
        numbers += (named++ > 0 ? ", " : "") + std::to_string(line.number);
    }
    return std::string("Registration.txt: ") + (named == 1 ? "line " : "lines ") + numbers +
           (named == 1 ? " does" : " do") + " not hold a device of eight fields and " + (named == 1 ? "was" : "were") +
           " left out of the device list; kept in " + std::string(rejectedFileName) + ".";
}

std::string deviceListToken(std::string_view field)
{
    if (field.empty())
        return std::string(kNoneToken);
    std::string token(field);
    for (char& c : token)
        if (isTokenSpace(c))
            c = '_';
    return token;
}

std::string formatDeviceList(const std::vector<DeviceRow>& rows, const HasCredentials& hasCredentials,
                             std::string_view unreadText)
{
    std::string text;
    text.reserve(rows.size() * 96);
    for (const DeviceRow& row : rows) {
        for (int column : {ColName, ColIp, ColMac, ColProductId, ColFirmware, ColProtocol, ColSearchType}) {
            text += deviceListToken(row.field(column));
            text += ' ';
        }
        // The status comes from hasCredentials, not from the row's own status field.
        text += hasCredentials(row) ? kStatusCorrectId : kStatusEmptyId;
        text += '\n';
    }
    if (!isBlankOnly(unreadText))
        text += unreadText;
    return text;
}

}  // namespace quenda
