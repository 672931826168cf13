/*
 * Keeps one generator for the process, created on the first call.
 */
#include "protocol/transaction_id_generator.h"

namespace quenda {

uint16_t nextProcessTransactionId()
{
    static TransactionIdGenerator generator;
    return generator.next();
}

}  // namespace quenda
