/*
 * Keeps the desktop notification choice in the platform's native per-user settings store: it is
 * read once at construction and written, then synced, on each set.
 */
#include "settings/trap_notice_setting.h"

#include <QSettings>

namespace quenda {

namespace {

QSettings openStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Morvant", "RURodudoz");
}

}  // namespace

TrapNoticeSetting::TrapNoticeSetting(QObject* parent) : QObject(parent)
{
    m_enabled = openStore().value(kKey, true).toBool();
}

void TrapNoticeSetting::setEnabled(bool enabled)
{
    QSettings store = openStore();
    store.setValue(kKey, enabled);
    store.sync();
    // The value is stored even when unchanged; only a real change emits changed().
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit changed(enabled);
}

}  // namespace quenda
