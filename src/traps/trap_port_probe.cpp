/*
 * Picks the trap port and tests whether it can be bound. A QUENDA_TRAP_PORT value that is unset,
 * not a number or outside 1..65535 falls back to 162.
 */
#include "traps/trap_port_probe.h"

#include <QUdpSocket>
#include <QtGlobal>

namespace quenda {

uint16_t trapPort()
{
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("QUENDA_TRAP_PORT", &ok);
    return ok && port > 0 && port <= 65535 ? static_cast<uint16_t>(port) : uint16_t{162};
}

bool canBindTrapPort()
{
    QUdpSocket socket;
    // The socket is closed on return, so the answer only holds for this moment.
    return socket.bind(QHostAddress::AnyIPv4, trapPort());
}

}  // namespace quenda
