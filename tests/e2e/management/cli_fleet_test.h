#pragma once

// A working directory holding the shipped data and the devices of a virtual fleet, probed into
// its device table, for tests that run the command line against the fleet. The fleet checks
// every request it receives and fails the test on any malformed one.
#include <gtest/gtest.h>

#include <QStringList>

#include "support/program_runner.h"
#include "support/temp_dir.h"
#include "support/virtual_fleet.h"

namespace quenda::test {

class CliFleetTest : public ::testing::Test {
protected:
    // One "ADDRESS MAC PRODUCT FIRMWARE PROTOCOL [!FLAG...] [NAME]" line per device.
    explicit CliFleetTest(QStringList devices) : m_devices(std::move(devices)) {}

    void SetUp() override
    {
        ASSERT_TRUE(fleet.start({.shippedData = true, .devices = m_devices, .failOnMalformed = true}));
        qputenv("QUENDA_TIMER_SCALE_PERCENT", "10");
        ASSERT_EQ(quenda({"probe", "--add"}).status, 0);
    }

    void TearDown() override
    {
        EXPECT_EQ(fleet.stop(), 0) << "the fleet saw malformed requests:\n" << fleet.errorOutput();
    }

    // Runs quenda on the test's working directory.
    ProgramResult quenda(QStringList arguments)
    {
        arguments.prepend(QString::fromStdString(dir.path()));
        arguments.prepend("--dir");
        return runProgram("quenda", arguments);
    }

    TempDir dir;
    VirtualFleet fleet{dir};

private:
    QStringList m_devices;
};

}  // namespace quenda::test
