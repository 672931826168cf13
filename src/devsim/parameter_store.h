#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "devsim/parameter_table.h"
#include "devsim/virtual_device.h"

namespace quenda::devsim {

// The parameter values of one device: every row of its table at its definition size, laid
// out with sensible values for a fresh device: the model name, the firmware version text
// "V<major>.<minor>.<patch>", the device's own name, MAC and IP address, its credentials, one
// TCP port per serial port from 4001, 9600 bps, 8 data bits, and the first enumeration entry
// or 0 elsewhere.
class ParameterStore final {
public:
    ParameterStore() = default;
    ParameterStore(std::shared_ptr<const ParameterTable> table, const VirtualDevice& device);

    bool hasTable() const { return m_table != nullptr; }
    const ParameterTable& table() const { return *m_table; }
    bool highByteFirst() const { return m_highByteFirst; }
    std::span<const uint8_t> value(size_t row) const;
    // Copies the bytes into the row, cut or zero-filled to its size.
    void setValue(size_t row, std::span<const uint8_t> bytes);
    std::string text(size_t row) const;
    void setText(size_t row, std::string_view text);

private:
    std::shared_ptr<const ParameterTable> m_table;
    std::vector<uint8_t> m_values;
    bool m_highByteFirst = false;
};

// The firmware version text a device shows: "V" major.minor.patch, where the patch level is
// the device's own or else the lowest one the console's monitor check accepts for the model
// (1 for models 50..82, 2 for 90..93, 0 for the others).
std::string firmwareVersionText(const VirtualDevice& device);

}  // namespace quenda::devsim
