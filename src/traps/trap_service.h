#pragma once

#include <QObject>
#include <QString>

#include "traps/sender_directory.h"
#include "traps/trap_receiver.h"

namespace quenda {

class DeviceTable;
class Prompter;
class WorkingDirectory;
struct SettingsLines;
class SenderDirectoryFeed;

// The console's trap receiver: listens on the trap port with the community of the settings,
// looks senders up in the device table and reports start failures and refused traps to the
// console's prompter. The window and the command line both run it.
class TrapService final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrapService)

public:
    // Senders are looked up in devices; the daily logs go below directory; start failures and
    // refused traps go to prompter.
    TrapService(DeviceTable& devices, const WorkingDirectory& directory, Prompter& prompter,
                TrapReceiverOptions options, QObject* parent = nullptr);
    ~TrapService() override;

    TrapReceiver& receiver() { return m_receiver; }
    // Starts listening when the settings enable the receiver and the start-up check found the
    // trap port free (serviceStarted); otherwise nothing listens.
    void startFromSettings(const SettingsLines& settings, bool serviceStarted);
    // Listens with that community, whatever the settings say; false (after the failure
    // message) when the port cannot be had.
    bool start(const QString& community);

public slots:
    // From the Options dialog: closes the listener and, when enabled, opens it again with the
    // community given; disabled leaves nothing listening.
    void restartReceiver(bool enabled, const QString& community);

private:
    void showOnce(const QString& text);

    Prompter& m_prompter;
    SenderDirectory m_senders;
    SenderDirectoryFeed* m_feed = nullptr;
    TrapReceiver m_receiver;
    bool m_showingMessage = false;
};

}  // namespace quenda
