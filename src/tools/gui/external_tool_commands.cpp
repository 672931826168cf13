/*
 * Routes the application's command ids to an ExternalTools object, which by default gets a desktop
 * launcher. setLauncher can swap the launcher and rebuilds ExternalTools, because that object
 * holds the launcher by reference. Help bypasses ExternalTools::openHelp and is shown in a viewer
 * inside the application, created on first use.
 */
#include "tools/gui/external_tool_commands.h"

#include "tools/external_tools.h"
#include "tools/gui/desktop_tool_launcher.h"
#include "tools/gui/help_viewer.h"

#include <QWidget>

#include "common/prompter.h"
#include "common/working_directory.h"

namespace quenda {

ExternalToolCommands::ExternalToolCommands(const ConsoleSettings& settings, const DeviceTable& devices,
                                           const WorkingDirectory& directory, Prompter& prompter, QObject* parent)
    : QObject(parent), m_settings(settings), m_devices(devices), m_directory(directory), m_prompter(prompter)
{
    setObjectName("ExternalToolCommands");
    setLauncher(std::make_shared<DesktopToolLauncher>());
}

ExternalToolCommands::~ExternalToolCommands() = default;

void ExternalToolCommands::setLauncher(std::shared_ptr<ToolLauncher> launcher)
{
    m_launcher = std::move(launcher);
    // ExternalTools keeps a reference to the launcher, so it is rebuilt around the new one, and
    // the shared_ptr keeps that launcher alive while it is in use.
    m_tools = std::make_unique<ExternalTools>(m_settings, m_devices, m_directory, m_prompter, *m_launcher);
}

// Help is shown inside the application: it works without a registered web browser, and a
// failure can say why.
void ExternalToolCommands::openHelp()
{
    const QString path = ExternalTools::helpDocumentPath(m_directory.path());
    if (path.isEmpty()) {
        m_prompter.showMessage("Quenda Manager",
                               "Cannot find the help document " + std::string(ExternalTools::kHelpDocument) +
                                   " in the working folder or the program's data folder.",
                               MessageIcon::Error);
        return;
    }
    if (!m_help)
        m_help = new HelpViewer(qobject_cast<QWidget*>(parent()));
    QString reason;
    if (!m_help->showDocument(path, reason))
        m_prompter.showMessage("Quenda Manager",
                               "Cannot open the help document " + path.toStdString() + ": " + reason.toStdString(),
                               MessageIcon::Error);
}

void ExternalToolCommands::run(CommandId id)
{
    switch (id) {
    case CommandId::ConfigureWeb:
        m_tools->start(ExternalTool::Web);
        break;
    case CommandId::ConfigureTelnet:
        m_tools->start(ExternalTool::Telnet);
        break;
    case CommandId::ConfigureSsh:
        m_tools->start(ExternalTool::Ssh);
        break;
    case CommandId::Help:
        openHelp();
        break;
    // Other command ids are ignored, so callers may pass any command here.
    default:
        break;
    }
}

}  // namespace quenda
