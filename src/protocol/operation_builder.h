#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quenda {

using RequestBytes = std::vector<uint8_t>;

// Builds the one request of an operation for the selected device, or nullopt when nothing is
// to be sent (the builder has told the user why, or the user declined its question). Each
// builder stores the transaction id it wrote in the credential slot.
class OperationBuilder {
public:
    virtual ~OperationBuilder() = default;
    // argument 0: the whole device; n >= 1: class filter entry n, or port n in port mode.
    virtual std::optional<RequestBytes> buildGet(int argument) = 0;
    virtual std::optional<RequestBytes> buildSet() = 0;
    virtual std::optional<RequestBytes> buildReboot() = 0;
    virtual std::optional<RequestBytes> buildPortList() = 0;
    virtual std::optional<RequestBytes> buildPortStatus(const std::string& port) = 0;
};

}  // namespace quenda
