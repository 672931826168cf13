/*
 * Reads the settings file whole and splits it into nine lines, or rewrites only its first line
 * through an atomic whole-file write.
 */
#include "settings/settings_file.h"

#include "common/atomic_file.h"

namespace quenda {

SettingsLines SettingsFile::read() const
{
    const auto text = readWholeFile(m_path);
    return text ? splitSettings(*text) : SettingsLines{};
}

bool SettingsFile::disableTrapReceiverLine() const
{
    const auto text = readWholeFile(m_path);
    if (!text || splitSettings(*text)[SettingTrapReceiver] != "Enable")
        return true;
    return static_cast<bool>(writeFileAtomically(m_path, replaceFirstLine(*text, "Disable")));
}

}  // namespace quenda
