#include "traps/trap_service.h"

#include "app/console.h"
#include "app/trap_port_probe.h"
#include "traps/sender_directory_feed.h"

namespace quenda {

TrapService::TrapService(Console& console, TrapReceiverOptions options, QObject* parent)
    : QObject(parent)
    , m_console(console)
    , m_feed(new SenderDirectoryFeed(console.devices(), m_senders, this))
    , m_receiver(console.workingDirectory().path(), m_senders, options)
{
    connect(&m_receiver, &TrapReceiver::trapRefused, this, &TrapService::showOnce);
    connect(&m_receiver, &TrapReceiver::logFileFailed, this, &TrapService::showOnce);
}

TrapService::~TrapService()
{
    m_receiver.stop();
}

void TrapService::startFromSettings()
{
    const SettingsLines& settings = m_console.settings();
    if (settings[SettingTrapReceiver] != "Enable" || !m_console.trapService().serviceStarted)
        return;
    start(QString::fromStdString(settings[SettingTrapCommunity]));
}

bool TrapService::start(const QString& community)
{
    if (const auto failure = m_receiver.start(trapPort(), community.toStdString())) {
        m_console.prompter().showMessage("", failure->toStdString(), MessageIcon::None);
        return false;
    }
    return true;
}

void TrapService::restartReceiver(bool enabled, const QString& community)
{
    m_receiver.stop();
    if (enabled)
        start(community);
}

// A storm of bad traps must not stack message boxes: while one is open, later ones are dropped.
void TrapService::showOnce(const QString& text)
{
    if (m_showingMessage)
        return;
    m_showingMessage = true;
    m_console.prompter().showMessage("", text.toStdString(), MessageIcon::None);
    m_showingMessage = false;
}

}  // namespace quenda
