#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quenda {

using RequestBytes = std::vector<uint8_t>;

// New credentials that set requests carried (identifiers "2.x.1" and "2.x.2").
struct CredentialChange {
    bool pending = false;
    std::string user;
    std::string password;
};

// One request of an operation that may be cut at the size limit.
struct PartRequest {
    RequestBytes bytes;
    // Where the follow-up part starts; 0 when none is due.
    int resumeRow = 0;
    // Records asked for that answers have to bring (get).
    int recordsAsked = 0;
};

// Writes the requests of the operations for the selected device, or nullopt when nothing is
// to be sent (the builder has told the user why). Each builder stores the transaction id it
// wrote in the credential slot.
class OperationBuilder {
public:
    virtual ~OperationBuilder() = default;
    // argument 0: the whole device; n >= 1: class filter entry n, or port n in port mode.
    // resumeRow: where the part starts (the resume row of the part before; 0 for the first).
    virtual std::optional<PartRequest> buildGet(int argument, int resumeRow, bool portMode) = 0;
    // The rows marked in the list, from the first one still marked.
    virtual std::optional<PartRequest> buildSet() = 0;
    virtual std::optional<RequestBytes> buildReboot() = 0;
    virtual std::optional<RequestBytes> buildPortList() = 0;
    virtual std::optional<RequestBytes> buildPortStatus(const std::string& port) = 0;
    // The new credentials the set requests so far carried, until cleared.
    virtual CredentialChange& credentialChange() = 0;
};

}  // namespace quenda
