#include "inventory/device_list_format.h"

#include <array>
#include <cstddef>

#include "common/token_reader.h"

namespace quenda {

namespace {

struct FileField {
    int column;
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

DeviceListContents parseDeviceList(std::string_view text)
{
    DeviceListContents contents;
    TokenReader reader(text);
    while (true) {
        reader.skipWhitespace();
        const size_t groupStart = reader.position();
        if (reader.atEnd())
            break;
        if (contents.rows.size() >= static_cast<size_t>(kMaxDevices)) {
            contents.unreadText = std::string(text.substr(groupStart));
            break;
        }
        DeviceRow row;
        bool complete = true;
        for (const FileField& field : kFileFields) {
            auto token = reader.nextToken(field.maxLength);
            if (!token) {
                complete = false;
                break;
            }
            row.setField(field.column, noneToEmpty(*token));
        }
        if (!complete) {
            contents.unreadText = std::string(text.substr(groupStart));
            break;
        }
        row.setField(ColPortCount, portCountForProductId(row.field(ColProductId)));
        contents.rows.push_back(std::move(row));
    }
    return contents;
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
        text += hasCredentials(row) ? kStatusCorrectId : kStatusEmptyId;
        text += '\n';
    }
    if (!isBlankOnly(unreadText))
        text += unreadText;
    return text;
}

}  // namespace quenda
