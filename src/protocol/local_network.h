#pragma once

#include <QObject>

#include <optional>
#include <string_view>
#include <vector>

#include "protocol/local_subnet.h"

namespace quenda {

// This host's IPv4 interfaces (at most 20) and the address its host name resolves to. The
// interfaces are read at once; the host name is resolved in the background, because a name
// lookup may block for seconds. Until it has finished the host address is unknown, which the
// subnet rule treats as a host address on no interface.
class LocalNetwork final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocalNetwork)

public:
    explicit LocalNetwork(QObject* parent = nullptr);

    bool isSameSubnet(std::string_view ip) const;
    const std::optional<uint32_t>& hostAddress() const { return m_hostAddress; }

private:
    std::optional<uint32_t> m_hostAddress;
    std::vector<InterfaceAddress> m_interfaces;
};

}  // namespace quenda
