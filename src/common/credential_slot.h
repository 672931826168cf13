#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/secret_memory.h"

namespace quenda {

// Credentials in use for the selected device, and the transaction-id bytes of the
// management request in flight exactly as they were written into the request.
struct CredentialSlot {
    std::string mac;  // upper-case colon form
    std::string user;
    std::string password;
    std::array<uint8_t, 2> transactionId{0, 0};
    // Set once a request was written with the id: a slot that never carried a request
    // matches no answer, whatever id the answer carries.
    bool transactionIdWritten = false;

    void clearCredentials()
    {
        mac.clear();
        user.clear();
        wipeSecret(password);
    }
};

}  // namespace quenda
