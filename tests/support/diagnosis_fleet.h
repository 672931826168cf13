#pragma once

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/virtual_fleet.h"

namespace quenda::test {

// The virtual devices the diagnosis tests run against, in the test's own namespace:
//   127.0.5.1 "bench", four ports at 4001..4004: loopback connector, a device that answers
//             "OK\r\n", nothing attached, refusing;
//   127.0.5.2 "solo", one port at 4001 with a device that answers "OK\r\n".
// The fleet works in dir, which the programs under test may use as their working folder.
class DiagnosisFleet final {
public:
    static constexpr const char* kBench = "127.0.5.1";
    static constexpr const char* kSolo = "127.0.5.2";

    // Succeeds once the fleet listens.
    ::testing::AssertionResult start();

    // Makes this namespace ignore echo requests (or answer them again); false when the
    // setting cannot be changed.
    static bool ignoreEchoRequests(bool ignore);

    TempDir dir;

private:
    VirtualFleet m_devsim{dir};
};

// A test suite whose tests share one running fleet.
class DiagnosisFleetSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_fleet = new DiagnosisFleet;
        ASSERT_TRUE(s_fleet->start());
    }

    static void TearDownTestSuite()
    {
        delete s_fleet;
        s_fleet = nullptr;
    }

    static inline DiagnosisFleet* s_fleet = nullptr;
};

}  // namespace quenda::test
