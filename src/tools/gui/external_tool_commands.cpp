#include "tools/gui/external_tool_commands.h"

#include "tools/external_tools.h"
#include "tools/gui/desktop_tool_launcher.h"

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
    m_tools = std::make_unique<ExternalTools>(m_settings, m_devices, m_directory, m_prompter, *m_launcher);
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
        m_tools->openHelp();
        break;
    default:
        break;
    }
}

}  // namespace quenda
