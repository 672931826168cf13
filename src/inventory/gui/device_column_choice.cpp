/*
 * Reads and writes the chosen optional column keys as one comma-joined text in the user's native
 * settings store, under fixed organization and application names. A missing entry yields the
 * default keys, while a stored empty text yields an empty list because empty parts are skipped.
 */
#include "inventory/gui/device_column_choice.h"

#include <QSettings>

#include "inventory/gui/device_list_columns.h"

namespace quenda {

namespace {

QSettings openStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Morvant", "RURodudoz");
}

}  // namespace

QStringList DeviceColumnChoice::read()
{
    const QSettings store = openStore();
    if (!store.contains(kKey))
        return defaultShownColumnKeys();
    // An empty choice is stored as an empty text.
    return store.value(kKey).toString().split(',', Qt::SkipEmptyParts);
}

void DeviceColumnChoice::write(const QStringList& keys)
{
    QSettings store = openStore();
    store.setValue(kKey, keys.join(','));
}

}  // namespace quenda
