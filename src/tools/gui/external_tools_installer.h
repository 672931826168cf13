#pragma once

namespace quenda {

class ConsoleSettings;
class DeviceTable;
class Prompter;
class WorkingDirectory;
class ExternalToolCommands;
class Shell;

// Registers the Web, Telnet, SSH and Help commands: the external tools for the selected device.
ExternalToolCommands* installExternalTools(Shell& shell, const ConsoleSettings& settings, const DeviceTable& devices,
                                           const WorkingDirectory& directory, Prompter& prompter);

}  // namespace quenda
