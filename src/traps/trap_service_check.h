#pragma once

#include <functional>

#include "common/prompter.h"
#include "settings/settings_file.h"

namespace quenda {

struct TrapServiceState {
    bool receiverSupported = true;
    bool serviceStarted = false;
};

// Decides at start-up whether the trap receiver can run. On this platform the receiver is
// always supported; its "service" is found when a trap listener can bind the trap port.
// When the receiver is enabled in the settings but the port cannot be had, the operator is
// asked whether the trap receiver is wanted; No rewrites settings line 1 as "Disable".
class TrapServiceCheck final {
public:
    using PortProbe = std::function<bool()>;

    TrapServiceCheck(const SettingsFile& file, Prompter& prompter, PortProbe canBindTrapPort)
        : m_file(file), m_prompter(prompter), m_canBindTrapPort(std::move(canBindTrapPort))
    {
    }

    TrapServiceState run(const SettingsLines& settings) const;

private:
    const SettingsFile& m_file;
    Prompter& m_prompter;
    PortProbe m_canBindTrapPort;
};

}  // namespace quenda
