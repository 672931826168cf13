#pragma once

namespace quenda {

class CMainFrame;
class Console;
class ExternalToolCommands;

// Wires the Web, Telnet, SSH and Help commands of the main window to the external tools.
ExternalToolCommands* installExternalTools(CMainFrame& frame, Console& console);

}  // namespace quenda
