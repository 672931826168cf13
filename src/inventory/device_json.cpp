/*
 * Builds the JSON export: each row becomes an object keyed by the export field names, with two
 * columns turned into numbers, and all objects go into one indented document under "devices".
 */
#include "inventory/device_json.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "inventory/device_export.h"

namespace quenda {

namespace {

// Only plain decimal digits count: "12" gives 12, while "", "-3" or "+3" give null. Digits too
// many for an int fail toInt and also give null.
QJsonValue numberOrNull(const std::string& text)
{
    bool ok = false;
    const int value = QString::fromStdString(text).toInt(&ok);
    return ok && !text.empty() && text.find_first_not_of("0123456789") == std::string::npos ? QJsonValue(value)
                                                                                             : QJsonValue();
}

QString key(int column)
{
    const std::string_view name = kDeviceFieldNames[static_cast<size_t>(column)];
    // The field names are ASCII, so converting them as Latin-1 keeps them unchanged.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

QJsonObject deviceJson(const DeviceRow& row)
{
    QJsonObject object;
    for (int column = 0; column < kDeviceColumnCount; ++column) {
        // protocolVersion and portCount become numbers or null; every other column stays text,
        // empty text included.
        if (column == ColProtocol || column == ColPortCount)
            object.insert(key(column), numberOrNull(row.field(column)));
        else
            object.insert(key(column), QString::fromStdString(row.field(column)));
    }
    object.insert(QString::fromLatin1(kInterfaceFieldName.data(), static_cast<qsizetype>(kInterfaceFieldName.size())),
                  QString::fromStdString(row.interfaceName()));
    return object;
}

QByteArray devicesJsonDocument(std::span<const DeviceRow> rows)
{
    QJsonArray devices;
    for (const DeviceRow& row : rows)
        devices.append(deviceJson(row));
    return QJsonDocument(QJsonObject{{"devices", devices}}).toJson(QJsonDocument::Indented);
}

}  // namespace quenda
