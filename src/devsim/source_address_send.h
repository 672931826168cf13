#pragma once

#include <cstdint>
#include <span>

namespace quenda::devsim {

// Sends one datagram on the socket from the given local source address (so that each virtual
// device answers and reports from its own address) to address:port, both in host order.
// false when the system refused it.
bool sendFromSource(int fd, uint32_t source, uint32_t toAddress, uint16_t toPort, std::span<const uint8_t> bytes);

}  // namespace quenda::devsim
