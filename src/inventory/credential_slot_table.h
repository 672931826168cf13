#pragma once

#include <array>
#include <cstdint>

#include "common/credential_slot.h"
#include "common/device_row.h"

namespace quenda {

// One credential slot per possible device row. The credentials check fills the first slot
// for the selected device and the request builders write each request's transaction id
// there; the others stay empty.
class CredentialSlotTable final {
public:
    CredentialSlot& first() { return m_slots[0]; }
    const CredentialSlot& first() const { return m_slots[0]; }
    const CredentialSlot& at(int index) const { return m_slots.at(static_cast<size_t>(index)); }

    // Index of the first slot among the first rowCount slots whose transaction id equals the
    // two bytes, or -1.
    int findByTransactionId(const std::array<uint8_t, 2>& transactionId, int rowCount) const
    {
        for (int i = 0; i < rowCount && i < kMaxDevices; ++i)
            if (m_slots[static_cast<size_t>(i)].transactionIdWritten &&
                m_slots[static_cast<size_t>(i)].transactionId == transactionId)
                return i;
        return -1;
    }

private:
    std::array<CredentialSlot, kMaxDevices> m_slots;
};

}  // namespace quenda
