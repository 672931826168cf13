#pragma once

#include <QObject>

#include <memory>

#include "app/command_table.h"

namespace quenda {

class ConsoleSettings;
class DeviceTable;
class Prompter;
class WorkingDirectory;
class ExternalTools;
class ToolLauncher;
class HelpViewer;

// Carries out the Web, Telnet, SSH and Help commands of the main window with the external
// tools; programs and documents are opened by the desktop's launcher unless another is set.
class ExternalToolCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExternalToolCommands)

public:
    ExternalToolCommands(const ConsoleSettings& settings, const DeviceTable& devices, const WorkingDirectory& directory,
                         Prompter& prompter, QObject* parent = nullptr);
    ~ExternalToolCommands() override;

    // Tests set a launcher that records instead of starting anything.
    void setLauncher(std::shared_ptr<ToolLauncher> launcher);
    void run(CommandId id);
    // The help window once Help has opened it.
    HelpViewer* helpViewer() const { return m_help; }

private:
    const ConsoleSettings& m_settings;
    const DeviceTable& m_devices;
    const WorkingDirectory& m_directory;
    Prompter& m_prompter;
    std::shared_ptr<ToolLauncher> m_launcher;
    std::unique_ptr<ExternalTools> m_tools;
    HelpViewer* m_help = nullptr;

    void openHelp();
};

}  // namespace quenda
