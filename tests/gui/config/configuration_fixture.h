#pragma once

#include <gtest/gtest.h>

#include "common/device_row.h"
#include "config/configuration_list_model.h"
#include "config/parameter_model.h"
#include "support/recording_prompter.h"

namespace quenda::test {

// A small configuration of product "90", firmware 2.1, with its values shown:
//   0 Device Name   R/W            "dev"
//   1 Baud Rate     R/W, unit bps  "9600  bps"
//   2 Access Mode   FLAG R/W       "Off"        (names "Telnet & SSH", "Off")
//   3 Link          FLAG R/O       "Auto"       (names "Auto", "Fixed")
//   4 Firmware      R/O            "2.1.0"
//   5 Timeout       R/W, unit sec  "30  sec"    (defined value 0 "Disabled")
//   6 (hidden)                     ""
//   7 Location      R/W            "lab"
class ConfigurationFixture : public ::testing::Test {
protected:
    enum Row { DeviceName, BaudRate, AccessMode, Link, Firmware, Timeout, Reserved, Location, RowCount };

    void SetUp() override;

    DeviceRow device(std::string_view status = kStatusGetSuccess) const;
    QString value(int row) const { return m_list.value(row); }
    std::vector<QString> values() const;

    RecordingPrompter m_prompter;
    ParameterModel m_model{m_prompter};
    ConfigurationListModel m_list{m_model};
};

}  // namespace quenda::test
