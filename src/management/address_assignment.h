#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>

#include "management/ip_assignment.h"
#include "protocol/engine_operation.h"

namespace quenda {

class DeviceList;
class ManagementSession;
class RebootFollow;

// Gives the selected device a new address, the way an operator would by hand: reads its
// configuration, marks its IP mode (static), address, netmask and gateway with the new values,
// sends them with Set (and its questions), reboots it (asking when the question after the set
// was declined), follows it to the new address and, once it answers there, corrects its
// device row as a location report does. finished() tells how it ended, in one sentence.
class AddressAssignment final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddressAssignment)

public:
    AddressAssignment(ManagementSession& session, DeviceList& devices, RebootFollow& follow, QObject* parent = nullptr);

    // false when an assignment runs already.
    bool start(const IpAssignment& assignment);
    bool isRunning() const { return m_step != Step::Idle; }

    enum class Step { Idle, Reading, Setting, Rebooting, Following };
    Step step() const { return m_step; }

    // The parameter names the assignment writes, as the configuration list shows them.
    static bool isParameter(const std::string& shown, const char* name);

signals:
    void finished(bool moved, const QString& text);

private:
    void onEnded(Operation operation, OperationOutcome outcome);
    void markAndSet();
    void fail(const QString& text);
    void onFollowed(bool back, const QHostAddress& from, const QString& text);

    ManagementSession& m_session;
    DeviceList& m_devices;
    RebootFollow& m_follow;
    IpAssignment m_assignment;
    QString m_mac;
    Step m_step = Step::Idle;
    bool m_rebootAsked = false;
};

}  // namespace quenda
