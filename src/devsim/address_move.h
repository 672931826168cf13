#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quenda::devsim {

class ParameterStore;

// What a device does with its address when it reboots: it comes back at the address its IP
// parameter holds. The fleet lives on loopback, so an address outside 127.0.0.0/8 (or one
// another device holds) is refused and the device stays where it was.
struct AddressMove {
    enum class Verdict { Stay, Move, Refuse };
    Verdict verdict = Verdict::Stay;
    uint32_t address = 0;  // the new address (Move) or the refused one (Refuse)
    std::string reason;    // why it was refused
};

// The address the store's "IP Address" parameter holds, if it holds a dotted quad.
std::optional<uint32_t> configuredAddress(const ParameterStore& store);

// current: the device's address now; configured: its IP parameter; taken: whether another
// device of the fleet answers at an address.
template <typename Taken>
AddressMove decideAddressMove(uint32_t current, std::optional<uint32_t> configured, Taken taken)
{
    if (!configured || *configured == current)
        return {};
    if ((*configured >> 24) != 127)
        return {AddressMove::Verdict::Refuse, *configured, "outside 127.0.0.0/8"};
    if (taken(*configured))
        return {AddressMove::Verdict::Refuse, *configured, "held by another device"};
    return {AddressMove::Verdict::Move, *configured, {}};
}

}  // namespace quenda::devsim
