#pragma once

#include <memory>

namespace quenda {

class CMainFrame;
class Console;
class ToolLauncher;

// Wires the Web, Telnet, SSH and Help commands to the external tools. launcher: the
// desktop's when empty (tests pass one that records).
void installExternalTools(CMainFrame& frame, Console& console, std::shared_ptr<ToolLauncher> launcher = {});

}  // namespace quenda
