/*
 * Implements the Web, Telnet, SSH and Help commands. prepare turns a device row into either an
 * http address or a resolved program with arguments, and launch hands the result to the injected
 * ToolLauncher. Failures are reported to the Prompter as message boxes. Availability reuses the
 * command-state rules through a context built for the device. Settings, devices, directory,
 * prompter and launcher are held by reference and must outlive this object.
 */
#include "tools/external_tools.h"

#include "common/shipped_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/command_state.h"
#include "tools/connection_tool_command.h"
#include "common/working_directory.h"
#include "inventory/device_table.h"
#include "settings/console_settings.h"
#include "tools/tool_launcher.h"

namespace quenda {

namespace {

constexpr auto kCaption = "Quenda Manager";
constexpr auto kNotConfigured =
    "Connection tool is not configured correctly.\r\nSet the options in Device menu first!";

// Maps each tool to the menu command whose enabled rule decides availability; Ssh breaks out of
// the switch so that the function returns on every path.
CommandId commandOf(ExternalTool tool)
{
    switch (tool) {
    case ExternalTool::Web:
        return CommandId::ConfigureWeb;
    case ExternalTool::Telnet:
        return CommandId::ConfigureTelnet;
    case ExternalTool::Ssh:
        break;
    }
    return CommandId::ConfigureSsh;
}

QStringList toQt(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list << QString::fromStdString(text);
    return list;
}

}  // namespace

ExternalTools::ExternalTools(const ConsoleSettings& settings, const DeviceTable& devices,
                             const WorkingDirectory& directory, Prompter& prompter, ToolLauncher& launcher)
    : m_settings(settings), m_devices(devices), m_directory(directory), m_prompter(prompter), m_launcher(launcher)
{
}

bool ExternalTools::isAvailable(ExternalTool tool, const DeviceRow& device)
{
    CommandContext context;
    context.rowSelected = true;
    // Only the selection, product id and status are set; all other context fields keep the values
    // CommandContext is default-constructed with.
    context.selectedProductId = device.field(ColProductId);
    context.selectedStatus = device.field(ColStatus);
    return isCommandEnabled(commandOf(tool), context);
}

QString ExternalTools::resolveProgram(const QString& program)
{
    // A name containing a slash is treated as a path and is not searched for.
    if (program.contains('/'))
        return program;
    QString found = QStandardPaths::findExecutable(program);
    // chopped(4) drops the suffix whatever its letter case.
    if (found.isEmpty() && program.endsWith(".exe", Qt::CaseInsensitive))
        found = QStandardPaths::findExecutable(program.chopped(4));
    // An unresolved name is passed on as is, so the launcher's failure message names it.
    return found.isEmpty() ? program : found;
}

QString ExternalTools::helpDocumentPath(const std::string& workingDirectory)
{
    QStringList folders{QString::fromStdString(workingDirectory)};
    // Without an application object the program directory passed to the candidate list is empty.
    const std::string programDirectory =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath().toStdString() : std::string();
    for (const std::string& folder : shippedDataCandidates(programDirectory))
        folders << QString::fromStdString(folder);
    // The first folder that holds the file wins, so a copy in the working directory takes
    // precedence over the shipped copies.
    for (const QString& folder : folders) {
        const QFileInfo document(QDir(folder), kHelpDocument);
        if (document.isFile())
            return document.absoluteFilePath();
    }
    return {};
}

std::optional<ToolLaunch> ExternalTools::prepare(ExternalTool tool, const DeviceRow& device)
{
    const std::string& ip = device.field(ColIp);
    // Web needs no settings and always yields an address, whatever the IP text holds.
    if (tool == ExternalTool::Web)
        return ToolLaunch{{}, {}, QUrl(QString::fromStdString(webAddress(ip)))};
    const ConnectionTool connection = tool == ExternalTool::Telnet ? ConnectionTool::Telnet : ConnectionTool::Ssh;
    const std::optional<ToolCommand> command = connectionToolCommand(connection, m_settings.lines(), ip);
    if (!command) {
        // This message is shown without an icon, unlike report's default of Error.
        report(kNotConfigured, MessageIcon::None);
        return std::nullopt;
    }
    // The program is non-empty here because empty program lines were rejected, so isUrl() is false
    // for this launch.
    return ToolLaunch{resolveProgram(QString::fromStdString(command->program)), toQt(command->arguments), {}};
}

bool ExternalTools::launch(const ToolLaunch& launch)
{
    if (launch.isUrl()) {
        if (m_launcher.openUrl(launch.url))
            return true;
        report("Cannot open " + launch.url.toString() + ": no program to open it could be started.");
        return false;
    }
    if (m_launcher.startDetached(launch.program, launch.arguments))
        return true;
    // An empty reason leaves only the program name in the message.
    const QString reason = m_launcher.failureReason();
    report("Cannot start the connection tool " + launch.program + (reason.isEmpty() ? QString() : ": " + reason));
    return false;
}

bool ExternalTools::start(ExternalTool tool)
{
    const DeviceRow* device = m_devices.selectedDevice();
    // With no selected device nothing starts and no message is shown.
    if (!device)
        return false;
    const std::optional<ToolLaunch> prepared = prepare(tool, *device);
    // A nullopt from prepare has already been reported, so launch is only reached for a prepared
    // launch.
    return prepared && launch(*prepared);
}

bool ExternalTools::openHelp()
{
    const QString path = helpDocumentPath(m_directory.path());
    if (path.isEmpty()) {
        report(QString("Cannot find the help document %1").arg(kHelpDocument));
        return false;
    }
    if (m_launcher.openUrl(QUrl::fromLocalFile(path)))
        return true;
    report("Cannot open the help document " + path);
    return false;
}

void ExternalTools::report(const QString& text, MessageIcon icon)
{
    m_prompter.showMessage(kCaption, text.toStdString(), icon);
}

}  // namespace quenda
