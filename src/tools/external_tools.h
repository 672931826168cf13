#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

#include "common/device_row.h"
#include "common/prompter.h"

namespace quenda {

class ConsoleSettings;
class DeviceTable;
class WorkingDirectory;
class ToolLauncher;

enum class ExternalTool { Web, Telnet, Ssh };

// What a tool command starts: a program with its arguments, or an address opened with the
// desktop's handler.
struct ToolLaunch {
    QString program;  // empty for an address
    QStringList arguments;
    QUrl url;

    bool isUrl() const { return program.isEmpty(); }
};

// The Web, Telnet, SSH and Help commands: what they start for a device, when they are
// available, and the messages when a tool is not configured or cannot be started.
class ExternalTools final {
public:
    static constexpr auto kHelpDocument = "QuendaManager.html";

    // The telnet and SSH programs come from settings, the device of start() is the selected
    // device of devices, the help document is looked for below directory first.
    ExternalTools(const ConsoleSettings& settings, const DeviceTable& devices, const WorkingDirectory& directory,
                  Prompter& prompter, ToolLauncher& launcher);

    // Whether the command is offered for the device (by its product id for Web and SSH).
    static bool isAvailable(ExternalTool tool, const DeviceRow& device);
    // The program the telnet or SSH setting names: a name without a folder is looked up in
    // PATH, and a name ending in ".exe" that is not found there is looked up without it
    // ("telnet.exe", the default setting, finds the system's telnet). Unchanged when not found.
    static QString resolveProgram(const QString& program);
    // Where the help document is: the working directory, $QUENDA_DATA_DIR, the program's
    // folder, then the data folder this program was built with. Empty when none has it.
    static QString helpDocumentPath(const std::string& workingDirectory);

    // What the tool starts for the device; nullopt (after the message) when the telnet or
    // SSH program is not configured.
    std::optional<ToolLaunch> prepare(ExternalTool tool, const DeviceRow& device);
    // Starts it; a program or address that cannot be opened is reported with its path.
    bool launch(const ToolLaunch& launch);
    // The command on the selected device: prepare, then launch.
    bool start(ExternalTool tool);
    // Opens the help document; a missing document or viewer is reported.
    bool openHelp();

private:
    void report(const QString& text, MessageIcon icon = MessageIcon::Error);

    const ConsoleSettings& m_settings;
    const DeviceTable& m_devices;
    const WorkingDirectory& m_directory;
    Prompter& m_prompter;
    ToolLauncher& m_launcher;
};

}  // namespace quenda
