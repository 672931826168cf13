#pragma once

#include <QObject>

#include <memory>

#include "app/command_table.h"

namespace quenda {

class Console;
class ExternalTools;
class ToolLauncher;

// Carries out the Web, Telnet, SSH and Help commands of the main window with the external
// tools; programs and documents are opened by the desktop's launcher unless another is set.
class ExternalToolCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExternalToolCommands)

public:
    explicit ExternalToolCommands(Console& console, QObject* parent = nullptr);
    ~ExternalToolCommands() override;

    // Tests set a launcher that records instead of starting anything.
    void setLauncher(std::shared_ptr<ToolLauncher> launcher);
    void run(CommandId id);

private:
    Console& m_console;
    std::shared_ptr<ToolLauncher> m_launcher;
    std::unique_ptr<ExternalTools> m_tools;
};

}  // namespace quenda
