#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devsim/device_runtime.h"
#include "devsim/request_decoder.h"
#include "devsim/virtual_device.h"

namespace quenda::devsim {

struct ManagementResult {
    std::vector<std::vector<uint8_t>> answers;
    std::vector<std::string> problems;  // what was wrong with the request
    std::vector<std::string> notes;     // what the device did, for the log
    std::optional<bool> credentialsAccepted;  // set when the request's credentials were checked
};

// Answers one well-formed management request as the device: credentials first (wrong ones,
// or any while the device refuses all, get 0xC0), then get (0xA2), set (0xB2; a new user name
// or password is in force for the next request), reboot (0xFF, then silence), port list
// (0xD5) and port status (0xD7).
class ManagementResponder final {
public:
    using Clock = std::chrono::steady_clock;

    ManagementResponder(const VirtualDevice& device, DeviceRuntime& runtime);

    ManagementResult respond(const DecodedRequest& request, Clock::time_point now);

private:
    bool credentialsAccepted(const DecodedRequest& request) const;
    void answerGet(const DecodedRequest& request, ManagementResult& result);
    void answerSet(const DecodedRequest& request, ManagementResult& result);
    void answerReboot(const DecodedRequest& request, Clock::time_point now, ManagementResult& result);
    void answerPortList(const DecodedRequest& request, ManagementResult& result);
    void answerPortStatus(const DecodedRequest& request, ManagementResult& result);
    void applyCredentialRow(size_t row);

    const VirtualDevice& m_device;
    DeviceRuntime& m_runtime;
};

}  // namespace quenda::devsim
