/*
 * Holds the current value bytes of one simulated device, one slice per row of its shared
 * ParameterTable. It converts them to and from text with decodeDeviceValue and encodeDeviceValue
 * in the device's byte order. The constructor fills each row once from identityText, falls back to
 * usualText, and leaves rows that neither one names as zero bytes.
 */
#include "devsim/parameter_store.h"

#include <algorithm>
#include <cstdio>

#include "devsim/device_values.h"

namespace quenda::devsim {

namespace {

// A value text chosen from what the row stands for; empty to keep the type's default.
std::string identityText(const TableRow& row, const VirtualDevice& device, const std::string& productName)
{
    const std::string& label = row.definition.record.label;
    if (label == "Model Name")
        return productName;
    if (label == "Firmware Version")
        return firmwareVersionText(device);
    if (label == "Device Name")
        return device.name;
    if (label == "MAC Address") {
        std::string text = device.macText();
        std::replace(text.begin(), text.end(), ':', '-');
        return text;
    }
    if (label == "IP Address")
        return device.addressText();
    if (label == "Subnet Mask")
        return "255.0.0.0";
    if (label == "Serial Number") {
        char text[24];
        // Built from the last three MAC bytes in upper-case hex, so a MAC ending 0A:1B:2C gives
        // "SN0A1B2C".
        std::snprintf(text, sizeof text, "SN%02X%02X%02X", device.mac[3], device.mac[4], device.mac[5]);
        return text;
    }
    // User Name and Password take the device's credentials only in rows whose id has two or more
    // components and starts at 2. These are the same rows that applyCredentialRow treats as
    // credentials.
    if (label == "User Name" && row.id.size() > 1 && row.id.front() == 2)
        return device.behaviour.user;
    if (label == "Password" && row.id.size() > 1 && row.id.front() == 2)
        return device.behaviour.password;
    return {};
}

std::string usualText(const TableRow& row)
{
    const std::string& label = row.definition.record.label;
    if (label == "Baud Rate")
        return "9600";
    if (label == "Data Bits")
        return "8";
    // Port rows count from 4001: instance 1 gives 4001 and instance 3 gives 4003.
    if (label == "Local TCP Port")
        return std::to_string(4000 + row.instance);
    if (label == "Port Alias")
        return "Port " + std::to_string(row.instance);
    if (label == "MTU")
        return "1500";
    if (label == "Max Connections")
        return "1";
    if (label == "Login Retries")
        return "3";
    if (label == "Read Community" || label == "Trap Community")
        return "public";
    if (label == "Write Community")
        return "private";
    if (label == "Serial Buffer Size")
        return "4096";
    if (label == "Board Temperature")
        return "36.5";
    if (label == "Sync Interval")
        return "60";
    const auto& enumeration = row.definition.names.enumeration;
    // A FLAG row with enumeration names starts at its first name. Any other unnamed label returns
    // empty text, so the constructor leaves that row zero.
    if (row.definition.record.typeName == "FLAG" && !enumeration.empty())
        return enumeration.front().name;
    return {};
}

}  // namespace

std::string firmwareVersionText(const VirtualDevice& device)
{
    int patch = 0;
    // An explicit patch wins; otherwise the product id picks it. Product 60 with firmware 2.3
    // shows "V2.3.1", and product 95 shows "V2.3.0".
    if (device.behaviour.patch)
        patch = *device.behaviour.patch;
    else if (device.productId >= 50 && device.productId <= 82)
        patch = 1;
    else if (device.productId >= 90 && device.productId <= 93)
        patch = 2;
    return "V" + std::to_string(device.firmwareMajor) + "." + std::to_string(device.firmwareMinor) + "." +
           std::to_string(patch);
}

ParameterStore::ParameterStore(std::shared_ptr<const ParameterTable> table, const VirtualDevice& device)
    : m_table(std::move(table)), m_highByteFirst(device.highByteFirst())
{
    if (!m_table)
        return;
    // All value bytes start at zero; rows lie back to back at the offsets the table gave them.
    m_values.assign(m_table->valueBytes(), 0);
    for (size_t i = 0; i < m_table->rows().size(); ++i) {
        const TableRow& row = m_table->rows()[i];
        std::string text = identityText(row, device, m_table->productName());
        if (text.empty())
            text = usualText(row);
        if (!text.empty())
            setText(i, text);
    }
}

std::span<const uint8_t> ParameterStore::value(size_t row) const
{
    const TableRow& tableRow = m_table->rows()[row];
    return std::span<const uint8_t>(m_values).subspan(tableRow.offset, tableRow.size);
}

void ParameterStore::setValue(size_t row, std::span<const uint8_t> bytes)
{
    const TableRow& tableRow = m_table->rows()[row];
    // Longer input is cut and shorter input zero-padded: a 4-byte row given 6 bytes keeps the
    // first 4, and given 2 bytes it keeps both and zeroes the last 2.
    const size_t copied = std::min(bytes.size(), tableRow.size);
    std::copy_n(bytes.begin(), copied, m_values.begin() + static_cast<std::ptrdiff_t>(tableRow.offset));
    std::fill_n(m_values.begin() + static_cast<std::ptrdiff_t>(tableRow.offset + copied), tableRow.size - copied, 0);
}

std::string ParameterStore::text(size_t row) const
{
    return decodeDeviceValue(m_table->rows()[row].definition, value(row), m_highByteFirst);
}

void ParameterStore::setText(size_t row, std::string_view text)
{
    setValue(row, encodeDeviceValue(m_table->rows()[row].definition, text, m_highByteFirst));
}

}  // namespace quenda::devsim
