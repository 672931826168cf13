#pragma once

#include <QStringList>

namespace quenda {

// The optional device list columns the person chose, kept with the window's other settings
// ("DeviceListColumns") so that they come back at the next start.
class DeviceColumnChoice final {
public:
    static constexpr auto kKey = "DeviceListColumns";

    // The keys stored, or the default choice when none were.
    static QStringList read();
    static void write(const QStringList& keys);
};

}  // namespace quenda
