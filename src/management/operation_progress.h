#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

#include "protocol/engine_operation.h"

namespace quenda {

class RequestEngine;

// What the console is waiting for and since when: the reading, setting and rebooting of the
// selected device from its first request until the operation ends, and the wait for a
// rebooted device to answer again. The monitor's poll cycles are left out: they run all the
// time. changed() follows every start, end and second that passes.
class OperationProgress final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OperationProgress)

public:
    explicit OperationProgress(RequestEngine& engine, QObject* parent = nullptr);

    bool isRunning() const { return m_label.has_value(); }
    // "Reading the configuration of Lab-4 ... 3 s"; empty when nothing runs.
    QString text() const;
    qint64 elapsedSeconds() const;

    // The operation's label without its device ("Reading the configuration").
    static QString labelOf(Operation operation);

    // Waits that are no engine operation (the watch for a rebooted device) show here too.
    void beginWait(const QString& label);
    void endWait();
    // The device the labels name, asked at each start (the selected one).
    void setDeviceNameSource(std::function<QString()> source) { m_deviceName = std::move(source); }

signals:
    void changed();

private:
    void begin(const QString& label);
    void end();

    QElapsedTimer m_since;
    QTimer m_tick;
    std::optional<QString> m_label;
    std::function<QString()> m_deviceName;
    QString m_device;
    bool m_waiting = false;
};

}  // namespace quenda
