#pragma once

namespace quenda {

class Console;
class ExternalToolCommands;
class Shell;

// Registers the Web, Telnet, SSH and Help commands: the external tools for the selected device.
ExternalToolCommands* installExternalTools(Shell& shell, Console& console);

}  // namespace quenda
