#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quenda {

// Column numbers of a device-table row; every field is text.
enum DeviceColumn : int {
    ColName = 0,
    ColIp = 1,
    ColMac = 2,
    ColProductId = 3,
    ColFirmware = 4,
    ColProtocol = 5,
    ColPortCount = 6,
    ColSearchType = 7,
    ColStatus = 8,
    // Shown by the device list beside the nine fields: the interface a probe found the
    // device on. It is no field of a row (see DeviceRow::networkInterface).
    ColInterface = 9,
};

inline constexpr int kDeviceColumnCount = 9;
inline constexpr int kDeviceShownColumnCount = kDeviceColumnCount + 1;
inline constexpr int kMaxDevices = 700;

inline constexpr std::string_view kStatusEmptyId = "STATUS_EMPTY_ID";
inline constexpr std::string_view kStatusCorrectId = "STATUS_CORRECT_ID";
inline constexpr std::string_view kStatusGetSuccess = "STATUS_GET_SUCCESS";
inline constexpr std::string_view kStatusGetFail = "STATUS_GET_FAIL";

inline constexpr std::string_view kSearchProbe = "probe";
inline constexpr std::string_view kSearchQuick = "Quick";

// One device of the device table: nine text columns addressed by number, and the name of the
// network interface through which a probe found it ("" when unknown). The interface is no
// column of the device list file; it is kept in a file of its own beside it.
struct DeviceRow {
    std::array<std::string, kDeviceColumnCount> fields;
    std::string networkInterface{};

    const std::string& field(int column) const { return fields.at(static_cast<size_t>(column)); }
    void setField(int column, std::string text) { fields.at(static_cast<size_t>(column)) = std::move(text); }
    const std::string& interfaceName() const { return networkInterface; }
    // A field, or the interface for ColInterface.
    const std::string& shownText(int column) const { return column == ColInterface ? networkInterface : field(column); }
    void setInterfaceName(std::string name) { networkInterface = std::move(name); }

    bool operator==(const DeviceRow&) const = default;
};

// Port count known from the product id alone: "01" has 4 ports, "02" 2, "03" 1;
// every other product learns its port count from a monitor response.
std::string portCountForProductId(std::string_view productId);

}  // namespace quenda
