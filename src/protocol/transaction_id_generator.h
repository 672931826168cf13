#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace quenda {

// Draws the transaction ids of get, set, reboot and port list requests: a pseudo-random
// number modulo 64000, plus 10 (so 10 .. 64009). The starting state is given so that tests
// can reproduce a run.
class TransactionIdGenerator final {
public:
    explicit TransactionIdGenerator(uint32_t initialState = std::random_device{}()) : m_engine(initialState) {}

    uint16_t next() { return fromRandom(static_cast<uint32_t>(m_engine())); }
    static uint16_t fromRandom(uint32_t random) { return static_cast<uint16_t>(random % 64000 + 10); }

private:
    std::mt19937 m_engine;
};

// Draws the transaction id of a request.
using TransactionIdSource = std::function<uint16_t()>;

// The next id of this process's generator, seeded once from the system's entropy source, so
// that two runs do not draw the same ids and a late answer to an earlier run cannot match.
uint16_t nextProcessTransactionId();

}  // namespace quenda
