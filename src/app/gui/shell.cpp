/*
 * Only stores what the main window hands in; the window is the QObject parent, so the Shell is
 * destroyed with it.
 */
#include "app/gui/shell.h"

#include <QWidget>

namespace quenda {

Shell::Shell(CommandRegistry& commands, PaneHost& panes, QWidget* window, QComboBox* classFilter,
             QComboBox* portFilter)
    : QObject(window)
    , m_commands(commands)
    , m_panes(panes)
    , m_window(window)
    , m_classFilter(classFilter)
    , m_portFilter(portFilter)
{
}

}  // namespace quenda
