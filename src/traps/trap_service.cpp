/*
 * Connects a trap receiver to the device table, the daily log directory and the prompter. The
 * constructor builds the sender directory feed and the receiver, and routes both refusal and
 * log-failure signals through showOnce. startFromSettings and restartReceiver decide whether start
 * is called, and start reports a failure to open the port through the prompter. The destructor
 * stops the receiver before the members are destroyed.
 */
#include "traps/trap_service.h"

#include "common/prompter.h"
#include "common/working_directory.h"
#include "inventory/device_table.h"
#include "history/history_recorder.h"
#include "settings/settings_lines.h"
#include "traps/trap_port_probe.h"
#include "traps/sender_directory_feed.h"

namespace quenda {

// m_senders is declared before m_feed and m_receiver, so it is already built when both are given a
// reference to it.
TrapService::TrapService(DeviceTable& devices, const WorkingDirectory& directory, Prompter& prompter,
                         TrapReceiverOptions options, QObject* parent)
    : QObject(parent)
    , m_prompter(prompter)
    , m_feed(new SenderDirectoryFeed(devices, m_senders, this))
    , m_receiver(directory.path(), m_senders, options)
{
    m_receiver.setHistory(&HistoryRecorder::forDirectory(QString::fromStdString(directory.path())));
    connect(&m_receiver, &TrapReceiver::trapRefused, this, &TrapService::showOnce);
    connect(&m_receiver, &TrapReceiver::logFileFailed, this, &TrapService::showOnce);
}

TrapService::~TrapService()
{
    m_receiver.stop();
}

void TrapService::startFromSettings(const SettingsLines& settings, bool serviceStarted)
{
    // Both the settings switch and the start-up port check must allow it; any setting other than
    // exactly "Enable" counts as off.
    if (settings[SettingTrapReceiver] != "Enable" || !serviceStarted)
        return;
    start(QString::fromStdString(settings[SettingTrapCommunity]));
}

bool TrapService::start(const QString& community)
{
    if (const auto failure = m_receiver.start(trapPort(), community.toStdString())) {
        m_prompter.showMessage("", failure->toStdString(), MessageIcon::None);
        return false;
    }
    return true;
}

void TrapService::restartReceiver(bool enabled, const QString& community)
{
    // The listener is always closed first, so a changed community takes effect only by reopening,
    // and a disabled receiver stays closed.
    m_receiver.stop();
    if (enabled)
        start(community);
}

// A storm of bad traps must not stack message boxes: while one is open, later ones are dropped.
void TrapService::showOnce(const QString& text)
{
    // The flag is set only while showMessage runs; a signal delivered during that call returns
    // here without opening a second box.
    if (m_showingMessage)
        return;
    m_showingMessage = true;
    m_prompter.showMessage("", text.toStdString(), MessageIcon::None);
    m_showingMessage = false;
}

}  // namespace quenda
